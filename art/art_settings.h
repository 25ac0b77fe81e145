// How a picture is to be read: its format, its width and what the blink bit means, chosen from the
// record's type fields when the file has a record and from the file name's extension otherwise.
// A format this interpreter cannot show on a text screen (RIP, bitmaps, sound, archives, HTML...)
// is NotTextMode: the caller shows no picture and says why.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kolvare {

enum class ArtFormat { Ansi, Ascii, BinaryText, XBin, NotTextMode };

// Bit 7 of an attribute: blinking foreground (the VGA's default) or a bright background (iCE).
enum class IceColours { Blink, BrightBackground };

// The record's fields that say what the file holds, as plain values.
struct RecordTypes {
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t tInfo1 = 0;
  std::uint16_t tInfo2 = 0;  // the line count: not needed, a picture ends where its bytes do
  std::uint8_t flags = 0;
};

struct ArtSettings {
  ArtFormat format = ArtFormat::Ansi;
  int width = 80;  // XBin takes its own width from its header
  IceColours iceColours = IceColours::Blink;
  friend bool operator==(const ArtSettings&, const ArtSettings&) = default;
};

inline constexpr int kDefaultWidth = 80;
inline constexpr int kBinaryTextDefaultWidth = 160;
inline constexpr int kMostTextWidth = 1024;

// Record types decide when they name a format; DataType 0 (None), an unknown DataType or an
// unknown Character FileType leaves it to the extension (.ans ANSI; .asc, .txt, .nfo, .diz ASCII;
// .bin BinaryText; .xb XBin; any other name ANSI). Character maps ASCII and Source to ASCII;
// ANSi, ANSiMation, PCBoard and Avatar to ANSI (their own colour codes then show as text); RIP,
// HTML and TundraDraw (a 24-bit format of its own) to NotTextMode, as are Bitmap, Vector, Audio,
// Archive and Executable. The width is TInfo1 for Character files (1-1024, else 80) and twice
// the FileType for BinaryText (160 when 0). Flags bit 0 chooses iCE colours.
ArtSettings ChooseArtSettings(const std::optional<RecordTypes>& record, std::string_view fileName);

}  // namespace kolvare
