// LHA's -lh1-: LZ77 over a 4 KiB window whose literals and copy lengths (3 to 60 bytes) share one
// adaptive Huffman code of 314 symbols; a copy's distance less one has its top 6 bits in a fixed
// code of 3 to 8 bits and its low 6 bits as they stand. The window starts full of spaces.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeLh1(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);

// The fixed code of a distance's top 6 bits: a longer code for a farther distance, and its length.
int Lh1PositionCodeLength(int top);

}  // namespace kolvare
