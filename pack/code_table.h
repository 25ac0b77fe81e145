// A prefix code from its code lengths, decoding symbols from a bit reader of either bit order.
// The methods make their codes from the lengths by two rules, but either way the codes of one
// length are consecutive numbers, so one table serves both: per length its first code, its count
// and its symbols in code order. Short codes are looked up in one step; longer ones walk the code
// length by length, so a table costs a few kilobytes whatever the code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kolvare {

enum class CodeRule {
  // Shortest codes first, counting up from 0, a length's codes rising with their symbols: the
  // static Huffman codes of the LZ77 archivers.
  Canonical,
  // Longest codes first, counting up from 0, a length's codes rising as their symbols fall: the
  // Shannon-Fano trees of PKZIP's method 6.
  ShannonFano,
};

inline constexpr int kLongestCode = 16;

// By code length, 0 to kLongestCode (0 unused).
using CodesByLength = std::array<std::uint32_t, kLongestCode + 1>;

// The first code of each length, given how many codes each length has; none when they claim more
// codes than there are, or (Shannon-Fano) a length's codes would not start on a code of their own.
std::optional<CodesByLength> FirstCodes(const CodesByLength& counts, CodeRule rule);

// `Bits` is LsbBitReader or MsbBitReader. A code is read first bit first, its first bit the
// highest of its length.
template <typename Bits>
class CodeTable {
  static_assert(kLongestCode <= Bits::kMostBits, "a code is looked up in one look ahead");

 public:
  // False when the lengths (each at most kLongestCode, 0 for a symbol without a code) make no
  // prefix code by `rule`.
  bool Build(std::span<const std::uint8_t> lengths, CodeRule rule);
  // A code of one symbol that takes no bits, as a block sends a tree whose only symbol it repeats.
  void BuildSingle(std::uint16_t symbol) { single_ = symbol; }

  // The next symbol, or none where the bits are no symbol's code.
  std::optional<std::uint16_t> Decode(Bits& bits) const {
    if (single_) return single_;
    const std::uint32_t ahead = bits.Peek(kLongestCode);
    const Quick quick = quick_[Bits::kFirstBitLowest ? ahead & (kQuickEntries - 1)
                                                     : ahead >> (kLongestCode - kQuickBits)];
    if (quick.length == 0) return DecodeLong(bits, ahead);
    bits.Skip(quick.length);
    return quick.symbol;
  }

 private:
  static constexpr int kQuickBits = 10;
  static constexpr std::uint32_t kQuickEntries = 1u << kQuickBits;
  struct Quick {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0: the code is longer than kQuickBits, or no code
  };

  std::optional<std::uint16_t> DecodeLong(Bits& bits, std::uint32_t ahead) const;

  std::optional<std::uint16_t> single_;
  std::array<Quick, kQuickEntries> quick_{};
  CodesByLength counts_{};
  CodesByLength firstCode_{};
  CodesByLength firstIndex_{};
  std::vector<std::uint16_t> ordered_;  // the symbols by length, then code
};

}  // namespace kolvare
