// The image is drawn afresh for each screenful from the grid as read so far, so rows read since
// the last one are in it.
#include "app/screens/viewer_pixels.h"

#include <algorithm>

#include "art/printers/inline_image.h"
#include "art/printers/sixel_image.h"

namespace kolvare {

ViewerPixels::ViewerPixels(const ArtPicture& picture, CellFont font, ImageKind kind,
                           std::optional<PixelLayout> layout)
    : picture_(picture),
      font_(std::move(font)),
      kind_(kind),
      layout_(layout.value_or(LayoutOf(picture, std::nullopt, std::nullopt))) {}

// As PixelPicture stretches: 27/20 of the font's rows, rounded.
int ViewerPixels::PixelRowOf(int row) const {
  const long unstretched = static_cast<long>(row) * font_.height;
  return static_cast<int>(layout_.stretched ? (unstretched * 27 + 10) / 20 : unstretched);
}

int ViewerPixels::RowsIn(int pixelHeight) const {
  int rows = 1;
  while (PixelRowOf(rows + 1) <= pixelHeight) ++rows;
  return rows;
}

std::string ViewerPixels::Screenful(int top, int pixelHeight) const {
  // The rows the screenful reaches, a row more for the one cut at its foot.
  const PixelPicture pixels(picture_, font_, layout_, {top, RowsIn(pixelHeight) + 2});
  const int first = PixelRowOf(top);
  const int rows = std::min(pixelHeight, pixels.Height() - first);
  if (rows <= 0) return {};
  if (kind_ == ImageKind::Sixel) return SixelImage(pixels, first, rows);
  const std::string png = PngOf(pixels, first, rows);
  return png.empty() ? std::string() : KittyImage(png);
}

}  // namespace kolvare
