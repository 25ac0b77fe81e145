// The glyphs a picture's 256 byte values show, and where they came from: the file's own font
// when it brings one, else the record's font name (or one asked for) drawn from the fonts of
// Debian's packages (the console fonts, and fonts-amiga's outline font for the Amiga names), each
// byte looked up by the Unicode character it stands for in the picture's character set. A name
// with no font of its own falls back as SAUCE orders it (VGA50 and VGA25G to VGA, EGA43 to EGA,
// EGA and VGA for each other, the code page dropped, a "+" dropped, an Amiga name to Amiga
// Topaz 1, then IBM VGA), and the font reports the name it answered to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_picture.h"

namespace kolvare {

inline constexpr std::string_view kDefaultFontName = "IBM VGA";
inline constexpr std::string_view kAmigaFontName = "Amiga Topaz 1";

struct CellFont {
  std::string name;                    // "IBM VGA", "IBM EGA 850", "the file's own 8x16"
  std::string askedFor;                // the name it stands in for, when it is a fallback
  std::vector<std::string> fileNames;  // the console font files its glyphs came from
  int height = 16;
  std::vector<std::uint8_t> bitmaps;  // 256 glyphs of `height` bytes, leftmost pixel in bit 7
  // A ninth pixel column repeats the eighth for C0h-DFh, as the VGA's hardware did for any font;
  // the Amiga's cells have none of their own, so theirs stays blank.
  bool vgaNinthColumn = true;

  const std::uint8_t* Glyph(std::uint8_t byte) const {
    return bitmaps.data() + static_cast<std::size_t>(byte) * static_cast<std::size_t>(height);
  }
};

// Where the font files are: the bytes of one by its file name, nothing when it is absent.
class FontShelf {
 public:
  virtual ~FontShelf() = default;
  virtual std::optional<std::string> FileBytes(std::string_view fileName) = 0;
};

// The names to try for `name`, itself first and the default last.
std::vector<std::string> FontFallbacks(std::string_view name);
// `requested` (when not empty) replaces the file's own font and the record's name, and the bytes
// are then read in its character set. Nothing when no font file at all is on the shelf.
std::optional<CellFont> ChooseCellFont(const ArtPicture& picture, std::string_view requested,
                                       FontShelf& shelf);
// The Debian package holding a font file the fonts are drawn from; empty for any other name.
std::string_view PackageOfFontFile(std::string_view fileName);

}  // namespace kolvare
