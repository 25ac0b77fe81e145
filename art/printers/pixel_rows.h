// An image that is drawn a row at a time, never held whole: a picture's pixels, or the same scaled
// or cut to a window. The encoders (PNG, sixel) take any of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/screen_colour.h"

namespace kolvare {

class PixelRows {
 public:
  virtual ~PixelRows() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The colours the image shows, when there are 256 or fewer; empty otherwise.
  virtual const std::vector<Rgb>& Palette() const = 0;
  // Pixel row `y` (0 to Height()-1) as Width() red, green, blue triples.
  virtual void DrawRow(int y, std::uint8_t* rgb) const = 0;
  // The same row as Width() indices into Palette(); only when it is not empty.
  virtual void DrawIndexRow(int y, std::uint8_t* indices) const = 0;
  // Rows [firstRow, firstRow + rows) of the image, clipped to it, as one buffer of triples.
  std::vector<std::uint8_t> DrawRows(int firstRow, int rows) const;
};

}  // namespace kolvare
