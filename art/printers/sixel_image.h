// A picture's pixels as one DEC sixel image, encoded by libsixel a band of rows at a time, so a
// picture as tall as the grid allows costs a band's pixels and text rather than its whole image.
// An image of no more colours than the terminal has registers (any picture in palette colours on
// a terminal of 256, a reduction of one whose blends are few enough) keeps its colours exactly, as
// far as sixel's percentages can say them, and defines only the registers it uses; one with more
// is reduced to the registers by libsixel
// without dithering, so flat cells stay flat, from its whole image while that is small and from
// bands spread evenly over it when not.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "art/printers/pixel_picture.h"

namespace kolvare {

// The registers to use when the terminal does not say how many it has, and the most sixel uses.
inline constexpr int kSixelRegisters = 256;

// Writes pixel rows [firstRow, firstRow + rows) of the image, clipped to it, piece by piece to
// `write`, in at most `registers` colours. False when there was nothing to encode or libsixel
// failed; a failure part way still ends the image, so a terminal is not left inside it.
bool WriteSixelImage(const PixelRows& pixels, int firstRow, int rows,
                     const std::function<void(std::string_view)>& write,
                     int registers = kSixelRegisters);
// The same as one string; empty when nothing was encoded.
std::string SixelImage(const PixelRows& pixels, int firstRow, int rows,
                       int registers = kSixelRegisters);

}  // namespace kolvare
