// An image as PNG bytes (8 bits a channel, no interlace), encoded with libpng from rows the caller
// draws one at a time: palette indices when a palette is given (packed to 4 bits a pixel for 16
// colours or fewer), else red, green, blue triples. Compression favours speed: text-mode art is
// flat colour, which the fastest zlib level already packs well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/screen_colour.h"

namespace kolvare {

using RowPainter = std::function<void(int y, std::uint8_t* pixels)>;

struct PngSource {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;  // at most 256; empty: rows are RGB
  RowPainter drawRow;
};

// Empty only when libpng fails, which it does for no image of a sane size.
std::string PngImage(const PngSource& source);

}  // namespace kolvare
