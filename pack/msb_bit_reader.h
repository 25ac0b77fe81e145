// Reads a stored stream as bits, most significant first within each byte, as the LZ77 + Huffman
// methods of the DOS archivers write them. Its end rules are the LsbBitReader's: a look ahead past
// the end sees zeros, so a code near the end can be looked up whole; taking bits past it is a
// StreamFault, and BytesLeft counts the whole bytes not yet begun.
#pragma once

#include <cstdint>
#include <span>

#include "pack/stream_fault.h"

namespace kolvare {

class MsbBitReader {
 public:
  static constexpr bool kFirstBitLowest = false;
  static constexpr int kMostBits = 16;

  explicit MsbBitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The next `count` (at most kMostBits) bits without taking them, the first bit read the highest.
  std::uint32_t Peek(int count) const;
  void Skip(int count) {
    position_ += static_cast<std::uint64_t>(count);
    if (position_ > bytes_.size() * 8) throw StreamFault{kContentTooShort};
  }
  std::uint32_t Read(int count) {
    const std::uint32_t bits = Peek(count);
    Skip(count);
    return bits;
  }
  std::uint64_t BytesLeft() const { return bytes_.size() - (position_ + 7) / 8; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;  // in bits
};

}  // namespace kolvare
