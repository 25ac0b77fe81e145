// The record is trusted over the name, and the name over the content: art packs are renamed
// freely, their records rarely lie, and a header is looked for only when nothing else says.
#include "art/art_settings.h"

#include <algorithm>

#include "art/art_format.h"
#include "platform/dos/ascii_case.h"

namespace kolvare {
namespace {

const FormatRow* RecordRow(const RecordTypes& record) {
  for (const FormatRow& row : FormatTable())
    if (ClaimsRecord(row, record.dataType, record.fileType)) return &row;
  return nullptr;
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

const FormatRow* ContentRow(std::string_view head) {
  for (const FormatRow& row : FormatTable())
    if (!row.header.empty() && head.starts_with(row.header)) return &row;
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

ArtSettings ChooseArtSettings(const std::optional<RecordTypes>& record, std::string_view fileName,
                              std::string_view head) {
  const FormatRow* recorded = record ? RecordRow(*record) : nullptr;
  ArtSettings settings;
  if (!recorded) {
    const FormatRow* row = ExtensionRow(fileName);
    if (row == nullptr) row = ContentRow(head);
    settings.format = row == nullptr ? ArtFormat::Ansi : row->format;
    if (settings.format == ArtFormat::BinaryText) settings.width = kBinaryTextDefaultWidth;
    return settings;
  }
  settings.format = recorded->format;
  settings.width = RecordWidth(*recorded, *record);
  if (const DataType type{record->dataType};
      type == DataType::Character || type == DataType::BinaryText) {
    if (record->iceColours) settings.iceColours = IceColours::BrightBackground;
    settings.letterSpacing = record->letterSpacing;
    settings.aspect = record->aspect;
    settings.fontName = record->fontName;
  }
  return settings;
}

std::string FontNameOf(const std::uint8_t* bytes, std::size_t count) {
  std::string name(reinterpret_cast<const char*>(bytes), count);
  name.resize(std::min(name.find('\0'), name.size()));
  name.resize(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace kolvare
