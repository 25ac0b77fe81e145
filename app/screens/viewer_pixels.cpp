// The image is drawn afresh for each screenful from the grid as read so far, so rows read since
// the last one are in it. A reduced screenful starts at the scaled pixel row of its top picture
// row, so paging by the rows it holds never skips or repeats a pixel row.
#include "app/screens/viewer_pixels.h"

#include <algorithm>

#include "art/printers/inline_image.h"
#include "art/printers/sixel_image.h"

namespace kolvare {

ViewerPixels::ViewerPixels(const ArtPicture& picture, CellFont font, ImageKind kind,
                           std::optional<PixelLayout> layout, int colourRegisters)
    : picture_(picture),
      font_(std::move(font)),
      kind_(kind),
      colourRegisters_(colourRegisters > 0 ? colourRegisters : kSixelRegisters),
      layout_(layout.value_or(LayoutOf(picture, std::nullopt, std::nullopt))) {}

BlinkPhase BlinkPhaseAt(nanoseconds time) {
  return time / kBlinkPhaseTime % 2 == 0 ? BlinkPhase::On : BlinkPhase::Off;
}

void ViewerPixels::Fit(PixelFit fit, int pixelWidth) {
  fit_ = fit;
  scale_ = fit == PixelFit::Fitted
               ? FitScale(picture_.grid.Width() * layout_.letterWidth, pixelWidth)
               : PixelScale{};
}

// As PixelPicture stretches, then as the scale reduces or enlarges.
int ViewerPixels::PixelRowOf(int row) const {
  const long long drawn = StretchedRow(layout_, static_cast<long>(row) * font_.height);
  return static_cast<int>(drawn * scale_.numerator / scale_.denominator);
}

int ViewerPixels::RowsIn(int pixelHeight) const {
  int rows = 1;
  while (PixelRowOf(rows + 1) <= pixelHeight) ++rows;
  return rows;
}

int ViewerPixels::ColumnsIn(int pixelWidth) const {
  if (fit_ == PixelFit::Fitted) return std::max(picture_.grid.Width(), 1);
  return std::max(pixelWidth / layout_.letterWidth, 1);
}

std::string ViewerPixels::Screenful(int top, int pixelHeight, int left, int pixelWidth) const {
  // The rows the screenful reaches, a row more at each end for the pixel rows a reduction
  // blends across its edges.
  const int firstDrawn = std::max(top - 1, 0);
  const PixelPicture pixels(picture_, font_, layout_, {firstDrawn, RowsIn(pixelHeight) + 3});
  const ScaledPixels scaled(pixels, scale_, left * layout_.letterWidth, pixelWidth);
  const int first = PixelRowOf(top);
  const int rows = std::min(pixelHeight, scaled.Height() - first);
  if (rows <= 0 || scaled.Width() <= 0) return {};
  if (kind_ == ImageKind::Sixel) return SixelImage(scaled, first, rows, colourRegisters_);
  const std::string png = PngOf(scaled, first, rows);
  return png.empty() ? std::string() : KittyImage(png);
}

}  // namespace kolvare
