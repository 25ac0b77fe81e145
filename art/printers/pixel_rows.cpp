#include "art/printers/pixel_rows.h"

#include <algorithm>

namespace kolvare {

std::vector<std::uint8_t> PixelRows::DrawRows(int firstRow, int rows) const {
  const int first = std::clamp(firstRow, 0, Height());
  const int last = std::clamp(firstRow + rows, first, Height());
  const std::size_t stride = static_cast<std::size_t>(Width()) * 3;
  std::vector<std::uint8_t> rgb(stride * static_cast<std::size_t>(last - first));
  for (int y = first; y < last; ++y)
    DrawRow(y, rgb.data() + stride * static_cast<std::size_t>(y - first));
  return rgb;
}

}  // namespace kolvare
