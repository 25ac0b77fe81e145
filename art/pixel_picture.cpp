// A stretched image takes each pixel row from the unstretched row at the same height
// proportionally (nearest neighbour), so every row of a glyph stays one flat colour band.
#include "art/pixel_picture.h"

#include <algorithm>

#include "art/shown_colours.h"

namespace kolvare {
namespace {

// 1.35 as a fraction: 400 rows become 540, a 720x400 screen then has 4:3's shape.
constexpr long kStretchNumerator = 27;
constexpr long kStretchDenominator = 20;

Rgb RgbOf(ScreenColour colour) {
  return colour.isRgb ? colour.rgb : kVgaColours[colour.index & 0x0F];
}

void Paint(std::uint8_t*& out, Rgb colour) {
  *out++ = colour.red;
  *out++ = colour.green;
  *out++ = colour.blue;
}

}  // namespace

PixelLayout LayoutOf(const ArtPicture& picture, LetterSpacing letterSpacing, AspectRatio aspect) {
  if (letterSpacing == LetterSpacing::Unstated) letterSpacing = picture.letterSpacing;
  if (aspect == AspectRatio::Unstated) aspect = picture.aspect;
  return {letterSpacing == LetterSpacing::NinePixels ? 9 : 8, aspect == AspectRatio::Legacy};
}

PixelPicture::PixelPicture(const ArtPicture& picture, const CellFont& font, PixelLayout layout)
    : picture_(picture),
      font_(font),
      layout_(layout),
      unstretchedHeight_(picture.grid.Height() * font.height),
      width_(picture.grid.Width() * layout.letterWidth),
      height_(layout.stretched ? static_cast<int>((unstretchedHeight_ * kStretchNumerator +
                                                   kStretchDenominator / 2) /
                                                  kStretchDenominator)
                               : unstretchedHeight_) {}

void PixelPicture::DrawRow(int y, std::uint8_t* rgb) const {
  const int source =
      layout_.stretched
          ? std::min(unstretchedHeight_ - 1,
                     static_cast<int>(static_cast<long>(y) * unstretchedHeight_ / height_))
          : y;
  const int row = source / font_.height;
  const int line = source % font_.height;
  for (int column = 0; column < picture_.grid.Width(); ++column) {
    const ArtCell& cell = picture_.grid.At(column, row);
    const ShownColours colours = ShownColoursOf(picture_, cell);
    const Rgb ink = RgbOf(colours.foreground);
    const Rgb paper = RgbOf(colours.background);
    const std::uint8_t bits = font_.Glyph(cell.Glyph())[line];
    for (int bit = 7; bit >= 0; --bit) Paint(rgb, bits >> bit & 1 ? ink : paper);
    if (layout_.letterWidth == 9) {
      const bool repeats = cell.Glyph() >= 0xC0 && cell.Glyph() <= 0xDF;
      Paint(rgb, repeats && (bits & 1) ? ink : paper);
    }
  }
}

std::vector<std::uint8_t> PixelPicture::DrawRows(int firstRow, int rows) const {
  const int first = std::clamp(firstRow, 0, height_);
  const int last = std::clamp(firstRow + rows, first, height_);
  const std::size_t stride = static_cast<std::size_t>(width_) * 3;
  std::vector<std::uint8_t> rgb(stride * static_cast<std::size_t>(last - first));
  for (int y = first; y < last; ++y)
    DrawRow(y, rgb.data() + stride * static_cast<std::size_t>(y - first));
  return rgb;
}

}  // namespace kolvare
