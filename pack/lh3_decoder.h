// LHA's -lh3-: LZ77 over an 8 KiB window coded with static Huffman trees sent per block, simpler
// than -lh5-'s: the literal/length tree's 286 lengths each sent as a bit (present) and 4 bits
// (less one), its last symbol followed by 8 bits more; a copy's distance less one has its top 7
// bits in a position tree (sent as 128 lengths of 4 bits, or a fixed one) and its low 6 bits as
// they stand.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeLh3(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);

// The fixed position tree's code length of each top 7 bits.
int Lh3FixedPositionLength(int top);

}  // namespace kolvare
