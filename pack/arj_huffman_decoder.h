// ARJ's methods 1 to 3: LZ77 over a 26624-byte window, coded with static Huffman trees sent per
// block (a tree of code lengths, then the literal/length tree coded with it, then the position
// tree). The three differ only in how hard the packer searched; they decode alike.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

inline constexpr std::uint32_t kArjWindow = 26624;
// The whole bytes a stream may hold past its last code: arj flushes only the last partial byte,
// this leaves room for a packer that flushes a 16-bit word. More is a stream of other content.
inline constexpr std::uint64_t kArjPadding = 2;

std::string DecodeArjHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                             const ContentSink& sink);

}  // namespace kolvare
