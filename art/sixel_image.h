// An RGB image as a DEC sixel sequence, encoded by libsixel. An image of 256 colours or fewer (any
// picture in palette colours) keeps its colours exactly, as far as sixel's percentages can say
// them; one with more is reduced to 256 by libsixel without dithering, so flat cells stay flat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolvare {

// `rgb` holds `width` x `height` triples. Empty when libsixel fails.
std::string SixelImage(const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace kolvare
