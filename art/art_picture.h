// What interpreting a file gives: the grid, and everything a printer needs to show it as its
// artist meant: the palette the indexed colours refer to, the character set of the glyph bytes,
// the font (the record's name for it, or the file's own glyph bitmaps), letter spacing and aspect
// ratio. Cells keep bit 7 as blink; `iceColours` says whether the screen shows it as a bright
// background (the VGA's blink-off mode) instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_grid.h"
#include "art/art_settings.h"
#include "art/character_set.h"
#include "platform/console/screen_colour.h"

namespace kolvare {

using Palette = std::array<Rgb, 16>;

// The font a picture asks for: a name from the record, and the file's own glyphs when it brings
// them (`characters` glyphs of `height` rows, one byte per row, leftmost pixel in bit 7).
struct PictureFont {
  std::string name;
  int height = 0;
  int characters = 0;  // 0: no glyphs of its own; else 256 or 512
  std::vector<std::uint8_t> bitmaps;
  bool Own() const { return characters != 0; }
};

struct ArtPicture {
  ArtGrid grid;
  IceColours iceColours = IceColours::Blink;
  Palette palette = kVgaColours;
  bool ownPalette = false;  // the file brought `palette`
  CharacterSet characterSet = CharacterSet::CodePage437;
  PictureFont font = {};
  LetterSpacing letterSpacing = LetterSpacing::None;
  AspectRatio aspect = AspectRatio::None;
  // The file is not what its format says (an XBin without its "XBIN" header): nothing is shown.
  bool unreadable = false;
};

// A palette given as 6-bit VGA DAC values (0-63), red, green, blue.
Rgb SixBitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Makes `triples` (the 16 colours in order, three 6-bit values each) the picture's own palette.
void KeepSixBitPalette(ArtPicture& picture, std::string_view triples);

}  // namespace kolvare
