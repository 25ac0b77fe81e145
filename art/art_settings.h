// How a picture is to be read: its format, its width, what the blink bit means, and what the
// record asks of the screen (font, letter spacing, aspect ratio), chosen by the table of formats
// (art/art_format.h) from the record, the file name and the content. A file this interpreter
// cannot show on a text screen (RIP, bitmaps, sound, archives, HTML...) is NotTextMode, with its
// kind from art/not_text_kinds.h: the caller shows no picture and says why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sauce/record_flags.h"
#include "sauce/sauce_record.h"

namespace kolvare {

enum class ArtFormat {
  Ansi,
  Ascii,
  PcBoard,
  Avatar,
  TundraDraw,
  BinaryText,
  XBin,
  ArtWorx,
  IceDraw,
  NotTextMode,
};

// Bit 7 of an attribute: blinking foreground (the VGA's default) or a bright background (iCE).
enum class IceColours { Blink, BrightBackground };
// Where blinking cells are in their cycle: shown, or their glyph in their background's colour.
enum class BlinkPhase { On, Off };
// The record's fields that say what the file holds, as plain values. Letter spacing and aspect
// ratio are kept as the record has them: text output cannot honour them; a pixel renderer does,
// and reads Invalid as None.
struct RecordTypes {
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t tInfo1 = 0;
  std::uint16_t tInfo2 = 0;  // the line count: not needed, a picture ends where its bytes do
  bool iceColours = false;
  LetterSpacing letterSpacing = LetterSpacing::None;
  AspectRatio aspect = AspectRatio::None;
  std::string fontName;  // TInfoS as FontText gives it
};

// The record's type fields as the art engine reads them: the flags decoded, the font name by the
// rule every reader of TInfoS uses.
RecordTypes RecordTypesOf(const SauceRecord& record);

struct ArtSettings {
  ArtFormat format = ArtFormat::Ansi;
  int width = 80;  // XBin and iCE Draw take theirs from their header
  IceColours iceColours = IceColours::Blink;
  std::string fontName = {};
  LetterSpacing letterSpacing = LetterSpacing::None;
  AspectRatio aspect = AspectRatio::None;
  // The picture's length in bytes when known; iCE Draw keeps its font and palette after the
  // cells, so it needs it to tell where they begin.
  std::uint64_t contentBytes = 0;
  std::string_view notText = {};  // NotTextMode: the kind of file, "" when unknown
  bool recordOverruled = false;   // the content proved another format than the record's type
  friend bool operator==(const ArtSettings&, const ArtSettings&) = default;
};

inline constexpr int kDefaultWidth = 80;
inline constexpr int kBinaryTextDefaultWidth = 160;
inline constexpr int kMostTextWidth = 1024;
// The first bytes of the content every proof of a format or a kind looks at.
inline constexpr std::size_t kProofBytes = 512;

// The record decides among the formats its types can name, and the name's extension when it names
// none (DataType 0, an unknown DataType or an unknown Character FileType), then ANSI. When the
// record names no format or only a generic text type (Character ASCII or ANSi), the content wins
// where it proves more: a binary format by its header or structure (`head` holds as many of the
// first bytes as the caller has, `contentBytes` is the picture's length), BinaryText by a whole
// number of cells in a .BIN file, or a kind that is no text picture (not_text_kinds.h) by its
// signature. The width is TInfo1 for Character files (1-1024, else 80) and twice the FileType for
// BinaryText (160 when 0). For Character and BinaryText records, the record's iCE flag, letter
// spacing, aspect ratio and font name hold.
ArtSettings ChooseArtSettings(const std::optional<RecordTypes>& record, std::string_view fileName,
                              std::string_view head = {}, std::uint64_t contentBytes = 0);

// Whether the name's extension is one of a text-mode picture's.
bool NamedAsArt(std::string_view fileName);

}  // namespace kolvare
