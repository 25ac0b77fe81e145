// ARJ's methods 1 to 3: LZ77 over a 26624-byte window, coded with static Huffman trees sent per
// block (a tree of code lengths, then the literal/length tree coded with it, then the position
// tree). The three differ only in how hard the packer searched; they decode alike.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeArjHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                             const ContentSink& sink);

}  // namespace kolvare
