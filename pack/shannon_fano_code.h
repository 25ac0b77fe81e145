// The prefix codes of method 6 ("imploded"): each value's bit length is stored, and the codes
// follow from the lengths alone by CodeRule::ShannonFano. Sorted by length, shortest first and
// equal lengths by value, the last value gets code 0 and each earlier one the next code of its
// length; a value's bits are sent first bit first. Shared by the decoder and the tests' encoder;
// the tests pin it by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pack/code_table.h"
#include "pack/lsb_bit_reader.h"

namespace kolvare {

struct ShannonFanoCode {
  std::uint16_t bits = 0;  // the code, its first bit the highest of `length`
  int length = 0;
};

constexpr int kLongestShannonFanoCode = kLongestCode;

// The codes `lengths` (1 to 16 each) give, by value; none when they overlap or overflow.
std::optional<std::vector<ShannonFanoCode>> ShannonFanoCodes(std::span<const std::uint8_t> lengths);

// Reads one stored tree (a count of bytes, then bytes of "so many values of this length") and
// decodes values with it.
class ShannonFanoTree {
 public:
  ShannonFanoTree(LsbBitReader& bits, std::size_t values);
  unsigned Decode(LsbBitReader& bits) const;

 private:
  CodeTable<LsbBitReader> table_;
};

}  // namespace kolvare
