// FreeType's pixel sizes are set apart for the two axes, so one unit of the grid is one pixel each
// way; the ascender, rounded to the grid, is the glyph's top row. Ink outside the cell is cut.
#include "art/printers/grid_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace kolvare {
namespace {

struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

// The glyph's bitmap into `rows` bytes of one cell, each row repeated.
void Draw(const FT_GlyphSlot slot, int ascender, const FontGrid& grid, std::uint8_t* cell) {
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const int row = ascender - slot->bitmap_top + static_cast<int>(y);
    if (row < 0 || row >= grid.rows) continue;
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::uint8_t bits = 0;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int column = slot->bitmap_left + static_cast<int>(x);
      if (column >= 0 && column < grid.columns && (line[x / 8] & (0x80 >> (x % 8))) != 0)
        bits |= static_cast<std::uint8_t>(0x80 >> column);
    }
    for (int copy = 0; copy < grid.repeat; ++copy) cell[row * grid.repeat + copy] = bits;
  }
}

}  // namespace

std::optional<ConsoleFont> RasteriseGridFont(std::string_view bytes, const FontGrid& grid) {
  if (grid.columns < 1 || grid.columns > 8 || grid.rows < 1 || grid.repeat < 1 ||
      grid.rows * grid.repeat > kMostGlyphHeight)
    return std::nullopt;
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return std::nullopt;
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &rawFace) != 0)
    return std::nullopt;
  const Face face(rawFace);
  if (!FT_IS_SCALABLE(face) || !FT_IS_FIXED_WIDTH(face) || face->units_per_EM == 0 ||
      FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0)
    return std::nullopt;
  // The advance is `columns` pixels wide and the em `rows` pixels tall.
  const long advance = face->max_advance_width;
  if (advance <= 0) return std::nullopt;
  const auto xPixels = static_cast<FT_UInt>(
      (static_cast<long>(grid.columns) * face->units_per_EM + advance / 2) / advance);
  if (FT_Set_Pixel_Sizes(face.get(), xPixels, static_cast<FT_UInt>(grid.rows)) != 0)
    return std::nullopt;
  const int ascender =
      static_cast<int>((static_cast<long>(face->ascender) * grid.rows + face->units_per_EM / 2) /
                       face->units_per_EM);

  ConsoleFont font;
  font.height = grid.rows * grid.repeat;
  FT_UInt index = 0;
  for (FT_ULong character = FT_Get_First_Char(face.get(), &index); index != 0;
       character = FT_Get_Next_Char(face.get(), character, &index)) {
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
      continue;
    font.bitmaps.resize(font.bitmaps.size() + static_cast<std::size_t>(font.height));
    Draw(face->glyph, ascender, grid,
         font.bitmaps.data() + font.bitmaps.size() - static_cast<std::size_t>(font.height));
    font.glyphOf.emplace(static_cast<char32_t>(character), font.glyphCount++);
  }
  if (font.glyphCount == 0) return std::nullopt;
  return font;
}

}  // namespace kolvare
