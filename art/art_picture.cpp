// The VGA's DAC has six bits a channel; 63 is full brightness, so the bits are repeated into the
// low end rather than shifted in as zeros.
#include "art/art_picture.h"

namespace kolvare {
namespace {

std::uint8_t EightBits(std::uint8_t sixBits) {
  sixBits &= 0x3F;
  return static_cast<std::uint8_t>(sixBits << 2 | sixBits >> 4);
}

}  // namespace

Rgb SixBitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {EightBits(red), EightBits(green), EightBits(blue)};
}

}  // namespace kolvare
