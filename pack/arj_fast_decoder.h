// ARJ's method 4, "fastest": LZ77 without Huffman trees; each copy's length and distance are
// sent as a unary count of extra bits followed by those bits.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeArjFast(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink);

}  // namespace kolvare
