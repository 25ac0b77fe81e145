// The record is trusted over the name: art packs are renamed freely, their records rarely lie.
#include "art/art_settings.h"

#include <initializer_list>

#include "platform/dos/ascii_case.h"

namespace kolvare {
namespace {

enum DataType : std::uint8_t {
  kNone = 0,
  kCharacter = 1,
  kBitmap = 2,
  kVector = 3,
  kAudio = 4,
  kBinaryText = 5,
  kXBin = 6,
  kArchive = 7,
  kExecutable = 8,
};

enum CharacterType : std::uint8_t {
  kAscii = 0,
  kAnsi = 1,
  kAnsiMation = 2,
  kRipScript = 3,
  kPcBoard = 4,
  kAvatar = 5,
  kHtml = 6,
  kSource = 7,
  kTundraDraw = 8,
};

std::optional<ArtFormat> CharacterFormat(std::uint8_t fileType) {
  switch (fileType) {
    case kAscii:
    case kSource:
      return ArtFormat::Ascii;
    case kAnsi:
    case kAnsiMation:
    case kPcBoard:
    case kAvatar:
      return ArtFormat::Ansi;
    case kRipScript:
    case kHtml:
    case kTundraDraw:
      return ArtFormat::NotTextMode;
    default:
      return std::nullopt;
  }
}

std::optional<ArtFormat> RecordFormat(const RecordTypes& record) {
  switch (record.dataType) {
    case kCharacter:
      return CharacterFormat(record.fileType);
    case kBinaryText:
      return ArtFormat::BinaryText;
    case kXBin:
      return ArtFormat::XBin;
    case kBitmap:
    case kVector:
    case kAudio:
    case kArchive:
    case kExecutable:
      return ArtFormat::NotTextMode;
    default:
      return std::nullopt;
  }
}

bool SameLetters(std::string_view text, std::string_view upperCase) {
  if (text.size() != upperCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (UpperAscii(static_cast<std::uint8_t>(text[i])) != upperCase[i]) return false;
  return true;
}

ArtFormat ExtensionFormat(std::string_view fileName) {
  const std::size_t base = fileName.find_last_of("/\\");
  if (base != fileName.npos) fileName.remove_prefix(base + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot == fileName.npos) return ArtFormat::Ansi;
  const std::string_view extension = fileName.substr(dot + 1);
  for (std::string_view text : {"ASC", "TXT", "NFO", "DIZ"})
    if (SameLetters(extension, text)) return ArtFormat::Ascii;
  if (SameLetters(extension, "BIN")) return ArtFormat::BinaryText;
  if (SameLetters(extension, "XB")) return ArtFormat::XBin;
  return ArtFormat::Ansi;
}

int RecordWidth(ArtFormat format, const RecordTypes& record) {
  if (format == ArtFormat::BinaryText)
    return record.fileType == 0 ? kBinaryTextDefaultWidth : 2 * record.fileType;
  const bool text = format == ArtFormat::Ansi || format == ArtFormat::Ascii;
  if (text && record.tInfo1 >= 1 && record.tInfo1 <= kMostTextWidth) return record.tInfo1;
  return kDefaultWidth;
}

}  // namespace

ArtSettings ChooseArtSettings(const std::optional<RecordTypes>& record, std::string_view fileName) {
  const std::optional<ArtFormat> recorded = record ? RecordFormat(*record) : std::nullopt;
  ArtSettings settings;
  if (!recorded) {
    settings.format = ExtensionFormat(fileName);
    if (settings.format == ArtFormat::BinaryText) settings.width = kBinaryTextDefaultWidth;
    return settings;
  }
  settings.format = *recorded;
  settings.width = RecordWidth(settings.format, *record);
  if (record->flags & 0x01) settings.iceColours = IceColours::BrightBackground;
  return settings;
}

}  // namespace kolvare
