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

void KeepSixBitPalette(ArtPicture& picture, std::string_view triples) {
  const auto byte = [triples](std::size_t at) { return static_cast<std::uint8_t>(triples[at]); };
  for (std::size_t colour = 0; colour < picture.palette.size(); ++colour)
    picture.palette[colour] =
        SixBitColour(byte(3 * colour), byte(3 * colour + 1), byte(3 * colour + 2));
  picture.ownPalette = true;
}

}  // namespace kolvare
