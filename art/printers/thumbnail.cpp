#include "art/printers/thumbnail.h"

#include <algorithm>

namespace kolvare {

Thumbnail::FirstScreen::FirstScreen(const PixelPicture& pixels, int pictureRows)
    : pixels_(pixels),
      height_(
          std::min(pixels.Height(), pixels.RowTop(std::clamp(pictureRows, 1, kThumbnailRows)))) {}

Thumbnail::Thumbnail(const PixelPicture& pixels, int pictureRows, PixelScale scale)
    : screen_(pixels, pictureRows), scaled_(screen_, scale) {}

Thumbnail::Thumbnail(const PixelPicture& pixels, int pictureRows, int width, int height)
    : screen_(pixels, pictureRows), scaled_(screen_, Fitting(screen_, width, height)) {}

PixelScale Thumbnail::Fitting(const PixelRows& screen, int width, int height) {
  const PixelScale byWidth = ScaleToWidth(screen.Width(), width);
  const PixelScale byHeight = ScaleToWidth(screen.Height(), height);
  // The smaller fraction: a/b < c/d when a*d < c*b.
  return static_cast<long long>(byWidth.numerator) * byHeight.denominator <
                 static_cast<long long>(byHeight.numerator) * byWidth.denominator
             ? byWidth
             : byHeight;
}

}  // namespace kolvare
