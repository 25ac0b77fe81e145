// Reads the stored bytes of the PKZIP 1.x methods as they were written: bits from the least
// significant end of each byte, values least significant bit first (a reader apart from the
// MsbBitReader because every byte's bits run the other way). Its end rules are the MsbBitReader's:
// a look ahead past the end sees zeros, taking bits past it is a StreamFault, and BytesLeft counts
// the whole bytes not yet begun.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

#include "pack/stream_fault.h"

namespace kolvare {

class LsbBitReader {
 public:
  static constexpr bool kFirstBitLowest = true;
  static constexpr int kMostBits = 16;

  explicit LsbBitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The next `count` (at most kMostBits) bits without taking them, the first bit read the lowest.
  std::uint32_t Peek(int count) {
    Fill(count);
    return static_cast<std::uint32_t>(buffer_) & ((1u << count) - 1);
  }
  void Skip(int count) { Read(count); }
  std::uint32_t Read(int count) {
    Fill(count);
    if (held_ < count) throw StreamFault{kContentTooShort};
    const std::uint32_t bits = static_cast<std::uint32_t>(buffer_) & ((1u << count) - 1);
    buffer_ >>= count;
    held_ -= count;
    return bits;
  }
  // The whole bytes not yet begun: what the buffer holds past a begun byte, and the rest.
  std::uint64_t BytesLeft() const {
    return bytes_.size() - next_ + static_cast<std::uint64_t>(held_ / 8);
  }

 private:
  // Tops the buffer up to whole bytes when it holds fewer than `count` bits; past the end its
  // higher bits stay zeros.
  void Fill(int count) {
    assert(count >= 0 && count <= kMostBits);
    if (held_ >= count) return;
    for (; held_ <= 56 && next_ < bytes_.size(); held_ += 8)
      buffer_ |= static_cast<std::uint64_t>(bytes_[next_++]) << held_;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;  // the first byte not in the buffer
  std::uint64_t buffer_ = 0;
  int held_ = 0;
};

}  // namespace kolvare
