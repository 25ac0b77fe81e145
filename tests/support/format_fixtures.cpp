// The layouts are written out here from the formats' descriptions; the palettes hold the VGA's
// 6-bit values, so a picture shown in the nearest of the 16 colours shows the standard ones.
#include "tests/support/format_fixtures.h"

#include <array>
#include <cstdint>

namespace kolvare::testing {
namespace {

using Colours = std::array<std::array<std::uint8_t, 3>, 16>;

constexpr Colours kVga = {{{0, 0, 0},
                           {0, 0, 42},
                           {0, 42, 0},
                           {0, 42, 42},
                           {42, 0, 0},
                           {42, 0, 42},
                           {42, 21, 0},
                           {42, 42, 42},
                           {21, 21, 21},
                           {21, 21, 63},
                           {21, 63, 21},
                           {21, 63, 63},
                           {63, 21, 21},
                           {63, 21, 63},
                           {63, 63, 21},
                           {63, 63, 63}}};
constexpr Colours kNavy = [] {
  Colours colours{};
  colours.fill({0, 0, 21});
  return colours;
}();
const std::string kCells =
    "A\x1f"
    "B\x2e";
const std::string kFont(4096, '\x18');

// A literal's bytes, the 00h among them.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string SixteenColours(const Colours& colours) {
  std::string palette;
  for (const auto& colour : colours)
    for (const std::uint8_t value : colour) palette += static_cast<char>(value);
  return palette;
}

// 64 colours, the 16 text colours at the EGA's places 0-5, 20, 7 and 56-63.
std::string ArtWorxHeader(const Colours& colours) {
  constexpr std::array<int, 16> kPlaces = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::string palette(192, '\0');
  for (std::size_t colour = 0; colour < kPlaces.size(); ++colour)
    for (std::size_t part = 0; part < 3; ++part)
      palette[3 * kPlaces[colour] + part] = static_cast<char>(colours[colour][part]);
  return "\x01" + palette + kFont;
}

std::string XBinHeader(int width, int height, const Colours& colours) {
  return "XBIN\x1a" + Word(width) + Word(height) + "\x10\x01" + SixteenColours(colours);
}

std::string IceDrawHeader(int right, int bottom) {
  return "\x04"
         "1.4" +
         Word(0) + Word(0) + Word(right) + Word(bottom);
}

// 06h, the character, then the foreground and the background as 00h red green blue.
std::string TundraCell(char character, std::uint8_t foreground, std::uint8_t background) {
  std::string cell = {'\x06', character};
  for (const std::uint8_t index : {foreground, background}) {
    cell += '\0';
    for (const std::uint8_t value : kVga[index]) cell += static_cast<char>(value << 2 | value >> 4);
  }
  return cell;
}

}  // namespace

std::vector<NamedBytes> TwoCellPictures() {
  std::string blankRow;
  for (int column = 2; column < 80; ++column) blankRow += " \x07";
  return {
      {"ArtWorx", ArtWorxHeader(kVga) + kCells + blankRow},
      {"XBin", XBinHeader(2, 1, kVga) + kCells},
      {"iCE Draw", IceDrawHeader(1, 0) + kCells + kFont + SixteenColours(kVga)},
      {"TundraDraw", "\x18TUNDRA24" + TundraCell('A', 15, 1) + TundraCell('B', 14, 2)},
  };
}

std::vector<NamedBytes> EmptyPictures() {
  return {
      {"EMPTY.ADF", ArtWorxHeader(kNavy)},
      {"EMPTY.XB", XBinHeader(80, 0, kNavy)},
      {"EMPTY.IDF", IceDrawHeader(79, 24) + kFont + SixteenColours(kNavy)},
      {"MARKER.ADF", "\x1a"},
  };
}

std::vector<NamedBytes> NotTextFiles() {
  return {
      {"RIPscrip", "!|*|1K|W00|=00000000|S0101|B0000IRJG|#|#|#\r\n"},
      {"PNG image", Bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0")},
      {"MP4 video or sound", Bytes("\0\0\0\x20"
                                   "ftypM4A \0\0\0\0M4A mp42isom\0\0\0\x08wide")},
  };
}

}  // namespace kolvare::testing
