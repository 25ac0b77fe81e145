// Reads the stored bytes of the PKZIP 1.x methods as they were written: bits from the least
// significant end of each byte, values least significant bit first. Reading past the end is a
// StreamFault, never a read outside `stored`.
#pragma once

#include <cstdint>
#include <span>

#include "pack/stream_fault.h"

namespace kolvare {

class LsbBitReader {
 public:
  explicit LsbBitReader(std::span<const std::uint8_t> stored) : stored_(stored) {}

  // The next `count` bits (at most 16) as a number, the first bit read the lowest.
  unsigned Bits(int count) {
    while (held_ < count) {
      if (next_ == stored_.size()) throw StreamFault{"the stored data ends too soon"};
      buffer_ |= static_cast<std::uint32_t>(stored_[next_++]) << held_;
      held_ += 8;
    }
    const unsigned value = buffer_ & ((1u << count) - 1);
    buffer_ >>= count;
    held_ -= count;
    return value;
  }

  unsigned Bit() { return Bits(1); }

  // Once the content is whole, only the bits that pad the last byte read may be left.
  void ExpectEnd() const {
    if (next_ != stored_.size()) throw StreamFault{"the stored data goes on past the stated size"};
  }

 private:
  std::span<const std::uint8_t> stored_;
  std::size_t next_ = 0;
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

}  // namespace kolvare
