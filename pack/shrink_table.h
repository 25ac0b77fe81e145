// The code table method 1 builds as it reads, shared by its decoder and the tests' encoder so both
// grow and clear it by one rule. Codes 0-255 are the bytes, 256 the control code, 257-8191 strings
// made of a code (its prefix) and one more byte. The code that was read last is never freed by a
// clear: the next code read makes it the prefix of a new string. Free codes and leaves are kept as
// bit sets, so a stream of clears costs little per code whatever it asks.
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

  bool Defined(unsigned code) const { return code < kControl || (code < kCodes && used_[code]); }
  unsigned Prefix(unsigned code) const { return prefix_[code]; }
  std::uint8_t Last(unsigned code) const { return last_[code]; }
  // The lowest free code, kCodes when the table is full.
  unsigned NextFree() const { return nextFree_; }
  // Defines the lowest free code as `prefix` extended by `byte`; nothing when the table is full.
  void Add(unsigned prefix, std::uint8_t byte);
  // Frees every defined code above 256 that no defined code has as its prefix, except `kept`.
  void ClearLeaves(unsigned kept);

 private:
  class CodeSet {
   public:
    void Set(unsigned code) { words_[code / 64] |= std::uint64_t{1} << (code % 64); }
    void Reset(unsigned code) { words_[code / 64] &= ~(std::uint64_t{1} << (code % 64)); }
    // The lowest code in the set from `from` on, kCodes when there is none.
    unsigned First(unsigned from) const;

   private:
    std::array<std::uint64_t, kCodes / 64> words_{};
  };

  std::array<bool, kCodes> used_{};
  std::array<std::uint16_t, kCodes> prefix_{};
  std::array<std::uint16_t, kCodes> extensions_{};  // defined codes with this prefix
  std::array<std::uint8_t, kCodes> last_{};
  CodeSet free_;
  CodeSet leaves_;
  unsigned nextFree_ = kFirstFree;
};

}  // namespace kolvare
