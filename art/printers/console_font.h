// A console font as a PSF file holds it (version 1 or 2, gzip-compressed or not): glyph bitmaps
// of one size and the Unicode characters each glyph draws. A file without a Unicode table is in
// the order of a code page, which the caller names. Only fonts eight pixels wide are read: they
// are the text screen's; anything malformed reads as no font, whatever the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/character_set.h"

namespace kolvare {

inline constexpr int kMostGlyphHeight = 32;

struct ConsoleFont {
  int height = 0;
  int glyphCount = 0;
  std::vector<std::uint8_t> bitmaps;  // `height` bytes a glyph, leftmost pixel in bit 7
  std::unordered_map<char32_t, int> glyphOf;

  const std::uint8_t* Glyph(int index) const {
    return bitmaps.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(height);
  }
};

// `order` is the code page of a file that has no Unicode table of its own.
std::optional<ConsoleFont> ReadConsoleFont(std::string_view bytes, CharacterSet order);

}  // namespace kolvare
