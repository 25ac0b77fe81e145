// Where a run of digits, ':' and ';' ends, found with arithmetic on words rather than a branch for
// each byte: the parameters of the sequences that fill most of a picture are read here first, so
// what follows them need not wait for their numbers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kolvare {

// The four bytes at `at` as a number, the first lowest, whatever the machine's byte order.
inline std::uint32_t LittleWord(const char* at) {
  const auto byte = [at](int index) {
    return std::uint32_t{static_cast<std::uint8_t>(at[index])} << (8 * index);
  };
  return byte(0) | byte(1) | byte(2) | byte(3);
}

inline std::uint64_t LittleWord64(const char* at) {
  return LittleWord(at) | std::uint64_t{LittleWord(at + 4)} << 32;
}

// The high bit of each byte of `word` past 0x30-0x3B (digits, ':' and ';'), of the first one
// right at least.
inline std::uint64_t NotNumeric(std::uint64_t word) {
  const std::uint64_t values = word - 0x3030303030303030u;
  return ((values + 0x7474747474747474u) | values) & 0x8080808080808080u;
}

// Where the first byte that is no digit, ':' or ';' lies among the 16 bytes at `at`; 16 when
// none does.
inline std::size_t NumbersEnd(const char* at) {
  const std::uint64_t low = NotNumeric(LittleWord64(at));
  const std::uint64_t high = NotNumeric(LittleWord64(at + 8));
  if (low != 0) return static_cast<std::size_t>(std::countr_zero(low)) / 8;
  return high != 0 ? 8 + static_cast<std::size_t>(std::countr_zero(high)) / 8 : 16;
}

// Bit i set where the byte i of the 16 at `at` is ';'.
inline std::uint32_t SemicolonsIn(const char* at) {
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
  const auto mask = [](std::uint64_t word) {
    const std::uint64_t others = word ^ 0x3B3B3B3B3B3B3B3Bu;  // zero where the byte is a ';'
    // The high bit of each byte that is zero, and of no other: no carry crosses a byte.
    const std::uint64_t zeros = ~(((others & kLowBits) + kLowBits) | others | kLowBits);
    // Those eight bits gathered into the low byte, the first byte's lowest.
    return static_cast<std::uint32_t>(((zeros >> 7) * 0x0102040810204080u) >> 56);
  };
  return mask(LittleWord64(at)) | mask(LittleWord64(at + 8)) << 8;
}

}  // namespace kolvare
