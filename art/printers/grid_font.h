// An outline font drawn on a pixel grid of its own, as Debian's fonts-amiga draws the Amiga's
// Workbench font: every pixel a rounded stroke an eighth of the advance wide and an eighth of the
// em tall. Rasterised through FreeType at that grid, unhinted, a pixel is inked where its centre
// lies inside the outline, which gives back the bitmap the font was drawn from; each row is then
// repeated, as the Amiga's 8x8 font fills a cell of 8x16. Only fonts whose every glyph advances
// by the same amount are read; anything FreeType cannot read is no font.
#pragma once

#include <optional>
#include <string_view>

#include "art/printers/console_font.h"

namespace kolvare {

struct FontGrid {
  int columns = 8;  // pixels across a glyph's advance
  int rows = 8;     // pixels down the em, the ascender's on top
  int repeat = 2;   // each row drawn this many times
};

// The glyphs of the TrueType or OpenType font in `bytes` at `grid`, each character its cmap maps
// claiming its glyph.
std::optional<ConsoleFont> RasteriseGridFont(std::string_view bytes, const FontGrid& grid);

}  // namespace kolvare
