// A picture's pixels as a DEC sixel sequence, encoded by libsixel. An image of 256 colours or
// fewer (any picture in palette colours) keeps its colours exactly, as far as sixel's percentages
// can say them; one with more is reduced to 256 by libsixel without dithering, so flat cells stay
// flat.
#pragma once

#include <string>

#include "art/pixel_picture.h"

namespace kolvare {

// Pixel rows [firstRow, firstRow + rows) of the image, clipped to it. Empty when libsixel fails.
std::string SixelImage(const PixelPicture& pixels, int firstRow, int rows);

}  // namespace kolvare
