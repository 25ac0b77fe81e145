// LZ77 coded with static Huffman trees sent per block (a tree of code lengths, then the
// literal/length tree coded with it, then the position tree): ARJ's methods 1 to 3 and LHA's
// -lh4- to -lh7-. The methods differ only in their window and so in the size of the position
// tree; ARJ's three differ only in how hard the packer searched, and decode alike.
#pragma once

#include "pack/method_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {

struct StaticHuffmanFamily {
  StreamRules rules;
  int positionSymbols;    // at most 17
  int positionCountBits;  // how many bits count the position tree's lengths
};

std::string DecodeStaticHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                                const ContentSink& sink, const StaticHuffmanFamily& family);

std::string DecodeArjHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                             const ContentSink& sink);
// 4, 8, 32 and 64 KiB windows.
std::string DecodeLh4(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);
std::string DecodeLh5(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);
std::string DecodeLh6(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);
std::string DecodeLh7(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);

}  // namespace kolvare
