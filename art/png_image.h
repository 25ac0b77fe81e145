// An RGB image as PNG bytes (8 bits a channel, no interlace), encoded with libpng from rows the
// caller draws one at a time. Compression favours speed: text-mode art is flat colour, which the
// fastest zlib level already packs well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kolvare {

using RowPainter = std::function<void(int y, std::uint8_t* rgb)>;

// Nothing (empty) only when libpng fails, which it does for no image of a sane size.
std::string PngImage(int width, int height, const RowPainter& drawRow);

}  // namespace kolvare
