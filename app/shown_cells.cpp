// A cell is copied from its colours' kept screen cell and given its glyph: two stores, where
// building it from its colours' bytes makes the copy wait on each byte written.
#include "app/shown_cells.h"

#include <algorithm>

#include "art/shown_colours.h"

namespace kolvare {

ShownCells::ShownCells(const ArtPicture& picture)
    : picture_(picture), glyphs_(GlyphsOf(picture.characterSet)) {}

const PictureCell& ShownCells::Colours(const ArtCell& cell, std::uint64_t colourBits) {
  Entry& entry = entries_[(colourBits * 0x9E3779B97F4A7C15u) >> (64 - kEntryBits)];
  if (entry.colourBits != colourBits) {
    const ShownColours colours = ShownColoursOf(picture_, cell);
    entry = {colourBits, {U' ', colours.foreground, colours.background, colours.blink}};
  }
  return entry.colours;
}

void ShownCells::Row(const ArtCell* cells, int count, PictureCell* out) {
  if (cells == nullptr) {
    static constexpr ArtCell kBlank;
    PictureCell blank = Colours(kBlank, kBlank.ColourBits());
    blank.glyph = glyphs_[kBlank.Glyph()];
    std::fill(out, out + count, blank);
    return;
  }
  std::uint64_t lastBits = kNoColours;
  const PictureCell* colours = nullptr;
  for (int column = 0; column < count; ++column) {
    const ArtCell& cell = cells[column];
    const std::uint64_t colourBits = cell.ColourBits();
    if (colourBits != lastBits) {
      lastBits = colourBits;
      colours = &Colours(cell, colourBits);
    }
    out[column] = *colours;
    out[column].glyph = glyphs_[cell.Glyph()];
  }
}

}  // namespace kolvare
