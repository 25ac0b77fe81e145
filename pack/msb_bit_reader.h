// Reads a stored stream as bits, most significant first within each byte, as the LZ77 + Huffman
// methods of the DOS archivers write them. A look ahead past the end sees zeros, so a code near
// the end can be looked up whole; only taking bits past the end counts as running out.
#pragma once

#include <cstdint>
#include <span>

namespace kolvare {

class MsbBitReader {
 public:
  explicit MsbBitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  static constexpr int kMostBits = 16;

  // The next `count` (at most kMostBits) bits without taking them.
  std::uint32_t Peek(int count) const;
  void Skip(int count) { position_ += static_cast<std::uint64_t>(count); }
  std::uint32_t Read(int count) {
    const std::uint32_t bits = Peek(count);
    Skip(count);
    return bits;
  }
  // Whether more bits were taken than the stream holds.
  bool RanOut() const { return position_ > bytes_.size() * 8; }
  // The whole bytes not yet begun.
  std::uint64_t BytesLeft() const { return RanOut() ? 0 : bytes_.size() - (position_ + 7) / 8; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;  // in bits
};

}  // namespace kolvare
