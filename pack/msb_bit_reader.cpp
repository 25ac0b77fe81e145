// A look ahead reads the three bytes that hold any 16 bits, with zeros for bytes past the end.
#include "pack/msb_bit_reader.h"

#include <cassert>

namespace kolvare {

std::uint32_t MsbBitReader::Peek(int count) const {
  assert(count >= 0 && count <= kMostBits);
  if (count == 0) return 0;
  const std::uint64_t first = position_ / 8;
  std::uint32_t window = 0;
  for (std::uint64_t index = first; index < first + 3; ++index)
    window = window << 8 | (index < bytes_.size() ? bytes_[index] : 0u);
  const int used = static_cast<int>(position_ % 8);
  return (window >> (24 - used - count)) & ((1u << count) - 1);
}

}  // namespace kolvare
