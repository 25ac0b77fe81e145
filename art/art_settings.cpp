// The record is trusted over the name, and the name over a content that proves nothing: art packs
// are renamed freely and their records rarely lie. But programs that know no type for a format
// write a generic text type for it, and a name says less than a header: a content's proof beats
// both.
#include "art/art_settings.h"

#include "art/art_format.h"
#include "art/not_text_kinds.h"
#include "platform/text/ascii_case.h"
#include "sauce/font_name.h"

namespace kolvare {
namespace {

const FormatRow* RecordRow(const RecordTypes& record) {
  for (const FormatRow& row : FormatTable())
    if (ClaimOf(row.records, record.dataType, record.fileType) != nullptr) return &row;
  return nullptr;
}

bool GenericType(const FormatRow& row, const RecordTypes& record) {
  const RecordClaim* claim = ClaimOf(row.records, record.dataType, record.fileType);
  return claim != nullptr && claim->generic;
}

const FormatRow* ExtensionRow(std::string_view fileName) {
  const std::size_t base = fileName.find_last_of("/\\");
  if (base != fileName.npos) fileName.remove_prefix(base + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot == fileName.npos) return nullptr;
  const std::string_view extension = fileName.substr(dot + 1);
  for (const FormatRow& row : FormatTable())
    for (const std::string_view known : row.extensions)
      if (!known.empty() && SameAsciiLetters(extension, known)) return &row;
  return nullptr;
}

bool Proves(const FormatRow& row, std::string_view fileName, std::string_view head,
            std::uint64_t length) {
  if (!row.header.empty()) return head.starts_with(row.header);
  if (row.structure == nullptr) return false;
  return (!row.structureNeedsName || ExtensionRow(fileName) == &row) && row.structure(head, length);
}

const FormatRow* ProvenRow(std::string_view fileName, std::string_view head, std::uint64_t length) {
  for (const FormatRow& row : FormatTable())
    if (Proves(row, fileName, head, length)) return &row;
  return nullptr;
}

int RecordWidth(const FormatRow& row, const RecordTypes& record) {
  if (row.format == ArtFormat::BinaryText)
    return record.fileType == 0 ? kBinaryTextDefaultWidth : 2 * record.fileType;
  if (row.widthFromRecord && record.tInfo1 >= 1 && record.tInfo1 <= kMostTextWidth)
    return record.tInfo1;
  return kDefaultWidth;
}

}  // namespace

RecordTypes RecordTypesOf(const SauceRecord& record) {
  const RecordFlags flags = DecodeFlags(record.flags);
  return {record.dataType,
          record.fileType,
          ReadLittleEndian16(record.tInfo1),
          ReadLittleEndian16(record.tInfo2),
          flags.iceColours,
          flags.letterSpacing,
          flags.aspect,
          FontText(record.filler)};
}

ArtSettings ChooseArtSettings(const std::optional<RecordTypes>& record, std::string_view fileName,
                              std::string_view head, std::uint64_t contentBytes) {
  ArtSettings settings;
  settings.contentBytes = contentBytes;
  const FormatRow* recorded = record ? RecordRow(*record) : nullptr;
  const NotTextKind* kind =
      record && !recorded ? NotTextKindOfRecord(record->dataType, record->fileType) : nullptr;
  const FormatRow* row = recorded;
  if (kind == nullptr && (!recorded || GenericType(*recorded, *record))) {
    // A signature before BinaryText's weak proof: a ZIP named .BIN is a ZIP.
    kind = NotTextKindOfContent(head);
    row = kind == nullptr ? ProvenRow(fileName, head, contentBytes) : nullptr;
    if (row == nullptr && kind == nullptr) row = recorded ? recorded : ExtensionRow(fileName);
    settings.recordOverruled = recorded != nullptr && row != recorded;
  }
  if (kind != nullptr) {
    settings.format = ArtFormat::NotTextMode;
    settings.notText = kind->name;
    return settings;
  }
  settings.format = row == nullptr ? ArtFormat::Ansi : row->format;
  if (row != nullptr && row == recorded) {
    settings.width = RecordWidth(*row, *record);
  } else if (settings.format == ArtFormat::BinaryText) {
    settings.width = kBinaryTextDefaultWidth;
  }
  if (recorded == nullptr) return settings;
  if (const DataType type{record->dataType};
      type == DataType::Character || type == DataType::BinaryText) {
    if (record->iceColours) settings.iceColours = IceColours::BrightBackground;
    settings.letterSpacing = record->letterSpacing;
    settings.aspect = record->aspect;
    settings.fontName = record->fontName;
  }
  return settings;
}

bool NamedAsArt(std::string_view fileName) {
  const FormatRow* row = ExtensionRow(fileName);
  return row != nullptr && row->makeDecoder != nullptr;
}

}  // namespace kolvare
