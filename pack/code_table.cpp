// Codes are laid out as prefixes of kLongestCode bits: a code of length n takes 2^(16-n) of them,
// and the codes must fit in the 2^16 there are.
#include "pack/code_table.h"

#include <cassert>

#include "pack/lsb_bit_reader.h"
#include "pack/msb_bit_reader.h"

namespace kolvare {
namespace {

constexpr std::uint32_t kPrefixes = 1u << kLongestCode;

// The low `length` bits of `bits` in the other order.
std::uint32_t Reversed(std::uint32_t bits, int length) {
  std::uint32_t reversed = 0;
  for (int bit = 0; bit < length; ++bit, bits >>= 1) reversed = reversed << 1 | (bits & 1);
  return reversed;
}

}  // namespace

std::optional<CodesByLength> FirstCodes(const CodesByLength& counts, CodeRule rule) {
  CodesByLength first{};
  std::uint32_t next = 0;  // the first prefix not yet taken
  const bool shortestFirst = rule == CodeRule::Canonical;
  for (int step = 1; step <= kLongestCode; ++step) {
    const int length = shortestFirst ? step : kLongestCode + 1 - step;
    const std::uint32_t span = 1u << (kLongestCode - length);
    // Taken shortest first the prefixes always fall on a boundary; longest first they may not.
    if (counts[length] > 0 && next % span != 0) return std::nullopt;
    first[length] = next / span;
    if (counts[length] > (kPrefixes - next) / span) return std::nullopt;
    next += counts[length] * span;
  }
  return first;
}

template <typename Bits>
bool CodeTable<Bits>::Build(std::span<const std::uint8_t> lengths, CodeRule rule) {
  single_.reset();
  counts_.fill(0);
  quick_.fill({});
  for (const std::uint8_t length : lengths) {
    assert(length <= kLongestCode);
    if (length > 0) ++counts_[length];
  }
  const std::optional<CodesByLength> first = FirstCodes(counts_, rule);
  if (!first) return false;
  firstCode_ = *first;
  std::uint32_t index = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    firstIndex_[length] = index;
    index += counts_[length];
  }
  ordered_.assign(index, 0);
  CodesByLength next = firstIndex_;
  const bool rising = rule == CodeRule::Canonical;
  for (std::size_t step = 0; step < lengths.size(); ++step) {
    const std::size_t symbol = rising ? step : lengths.size() - 1 - step;
    const int length = lengths[symbol];
    if (length == 0) continue;
    const std::uint32_t slot = next[length]++;
    ordered_[slot] = static_cast<std::uint16_t>(symbol);
    if (length > kQuickBits) continue;
    const std::uint32_t code = firstCode_[length] + (slot - firstIndex_[length]);
    const Quick quick{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length)};
    const std::uint32_t variants = 1u << (kQuickBits - length);  // of the bits after the code
    for (std::uint32_t after = 0; after < variants; ++after)
      quick_[Bits::kFirstBitLowest ? Reversed(code, length) | after << length
                                   : code << (kQuickBits - length) | after] = quick;
  }
  return true;
}

template <typename Bits>
std::optional<std::uint16_t> CodeTable<Bits>::DecodeLong(Bits& bits, std::uint32_t ahead) const {
  const std::uint32_t firstBitHighest =
      Bits::kFirstBitLowest ? Reversed(ahead, kLongestCode) : ahead;
  for (int length = kQuickBits + 1; length <= kLongestCode; ++length) {
    const std::uint32_t code = firstBitHighest >> (kLongestCode - length);
    if (code - firstCode_[length] < counts_[length]) {
      bits.Skip(length);
      return ordered_[firstIndex_[length] + code - firstCode_[length]];
    }
  }
  return std::nullopt;
}

template class CodeTable<LsbBitReader>;
template class CodeTable<MsbBitReader>;

}  // namespace kolvare
