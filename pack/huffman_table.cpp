// Short codes are looked up in one step; longer ones walk the canonical code length by length,
// so a table costs a few kilobytes whatever the tree.
#include "pack/huffman_table.h"

#include <cassert>

namespace kolvare {

bool HuffmanTable::Build(std::span<const std::uint8_t> lengths) {
  single_.reset();
  counts_.fill(0);
  quick_.fill({});
  for (const std::uint8_t length : lengths) {
    assert(length <= kLongestCode);
    if (length > 0) ++counts_[length];
  }
  std::int64_t left = 1;
  std::uint32_t code = 0;
  std::uint32_t index = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    left = left * 2 - counts_[length];
    if (left < 0) return false;
    firstCode_[length] = code;
    firstIndex_[length] = index;
    code = (code + counts_[length]) << 1;
    index += counts_[length];
  }
  ordered_.assign(index, 0);
  std::array<std::uint32_t, kLongestCode + 1> next = firstIndex_;
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const std::uint32_t slot = next[length]++;
    ordered_[slot] = static_cast<std::uint16_t>(symbol);
    if (length > kQuickBits) continue;
    const std::uint32_t symbolCode = firstCode_[length] + (slot - firstIndex_[length]);
    const std::uint32_t from = symbolCode << (kQuickBits - length);
    for (std::uint32_t entry = from; entry < from + (1u << (kQuickBits - length)); ++entry)
      quick_[entry] = {static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length)};
  }
  return true;
}

void HuffmanTable::BuildSingle(std::uint16_t symbol) {
  single_ = symbol;
}

std::optional<std::uint16_t> HuffmanTable::Decode(MsbBitReader& bits) const {
  if (single_) return single_;
  const std::uint32_t ahead = bits.Peek(kLongestCode);
  const Quick quick = quick_[ahead >> (kLongestCode - kQuickBits)];
  if (quick.length > 0) {
    bits.Skip(quick.length);
    return quick.symbol;
  }
  for (int length = kQuickBits + 1; length <= kLongestCode; ++length) {
    const std::uint32_t code = ahead >> (kLongestCode - length);
    if (code - firstCode_[length] < counts_[length]) {
      bits.Skip(length);
      return ordered_[firstIndex_[length] + code - firstCode_[length]];
    }
  }
  return std::nullopt;
}

}  // namespace kolvare
