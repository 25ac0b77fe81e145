// The code table method 1 builds as it reads, shared by its decoder and the tests' encoder so both
// grow and clear it by one rule. Codes 0-255 are the bytes, 256 the control code, 257-8191 strings
// made of a code (its prefix) and one more byte. The code that was read last is never freed by a
// clear: the next code read makes it the prefix of a new string.
#pragma once

#include <array>
#include <cstdint>

namespace kolvare {

class ShrinkTable {
 public:
  static constexpr unsigned kControl = 256;
  static constexpr unsigned kFirstFree = 257;
  static constexpr unsigned kCodes = 8192;
  static constexpr int kFirstCodeSize = 9;
  static constexpr int kLastCodeSize = 13;

  ShrinkTable();

  bool Defined(unsigned code) const { return code < kControl || used_[code]; }
  unsigned Prefix(unsigned code) const { return prefix_[code]; }
  std::uint8_t Last(unsigned code) const { return last_[code]; }
  // The lowest free code, kCodes when the table is full.
  unsigned NextFree() const { return nextFree_; }
  // Defines the lowest free code as `prefix` extended by `byte`; nothing when the table is full.
  void Add(unsigned prefix, std::uint8_t byte);
  // Frees every defined code above 255 that no defined code has as its prefix, except `kept`.
  void ClearLeaves(unsigned kept);

 private:
  void FindNextFree(unsigned from);

  std::array<bool, kCodes> used_{};
  std::array<std::uint16_t, kCodes> prefix_{};
  std::array<std::uint8_t, kCodes> last_{};
  unsigned nextFree_ = kFirstFree;
};

}  // namespace kolvare
