// A picture as RGB pixels, the way the VGA drew it: each cell's glyph from its font in the
// cell's colours (iCE backgrounds bright, blinking cells in their "on" phase), cells 8 or 9 pixels
// wide (the ninth column repeats the eighth for C0h-DFh, the line-drawing glyphs, and is blank
// otherwise), and rows stretched 1.35 times when the picture is to have the DOS screen's shape.
// Rows are drawn one at a time, so a tall picture never needs its whole image in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art_picture.h"
#include "art/cell_font.h"

namespace kolvare {

struct PixelLayout {
  int letterWidth = 8;  // 8 or 9
  bool stretched = false;
};

// The record's letter spacing and aspect, each replaced by the caller's when it gives one.
PixelLayout LayoutOf(const ArtPicture& picture, LetterSpacing letterSpacing, AspectRatio aspect);

class PixelPicture {
 public:
  PixelPicture(const ArtPicture& picture, const CellFont& font, PixelLayout layout);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixel row `y` (0 to Height()-1) as Width() red, green, blue triples.
  void DrawRow(int y, std::uint8_t* rgb) const;
  // Rows [firstRow, firstRow + rows) of the image, clipped to it, as one buffer.
  std::vector<std::uint8_t> DrawRows(int firstRow, int rows) const;

 private:
  const ArtPicture& picture_;
  const CellFont& font_;
  PixelLayout layout_;
  int unstretchedHeight_;
  int width_;
  int height_;
};

}  // namespace kolvare
