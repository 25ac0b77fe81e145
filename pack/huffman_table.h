// A canonical Huffman code from its code lengths (codes of one length in the order of their
// symbols, shorter codes first), as the LZ77 + static Huffman methods send their trees. A code no
// symbol has, or lengths that claim more codes than there are, are faults of the stored bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pack/msb_bit_reader.h"

namespace kolvare {

class HuffmanTable {
 public:
  static constexpr int kLongestCode = MsbBitReader::kMostBits;

  // False when the lengths (each at most kLongestCode) over-subscribe the code space.
  bool Build(std::span<const std::uint8_t> lengths);
  // A tree of one symbol that takes no bits, as a block sends a tree whose only symbol it repeats.
  void BuildSingle(std::uint16_t symbol);
  // The next symbol, or none where the bits are no symbol's code.
  std::optional<std::uint16_t> Decode(MsbBitReader& bits) const;

 private:
  static constexpr int kQuickBits = 10;
  struct Quick {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0: the code is longer than kQuickBits, or no code
  };

  std::optional<std::uint16_t> single_;
  std::array<Quick, 1 << kQuickBits> quick_{};
  std::array<std::uint32_t, kLongestCode + 1> counts_{};
  std::array<std::uint32_t, kLongestCode + 1> firstCode_{};
  std::array<std::uint32_t, kLongestCode + 1> firstIndex_{};
  std::vector<std::uint16_t> ordered_;  // the symbols by code
};

}  // namespace kolvare
