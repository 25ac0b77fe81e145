#include "pack/shannon_fano_code.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "pack/stream_fault.h"

namespace kolvare {

std::optional<std::vector<ShannonFanoCode>> ShannonFanoCodes(
    std::span<const std::uint8_t> lengths) {
  std::vector<std::size_t> order(lengths.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
  std::vector<ShannonFanoCode> codes(lengths.size());
  // Codes as 16-bit prefixes: each one starts where the one before it (one as long or longer)
  // ends, and must start on a boundary of its own length.
  std::uint32_t next = 0;
  for (std::size_t rank = order.size(); rank-- > 0;) {
    const int length = lengths[order[rank]];
    if (length < 1 || length > kLongestShannonFanoCode) return std::nullopt;
    const std::uint32_t span = 1u << (kLongestShannonFanoCode - length);
    if (next % span != 0 || next + span > (1u << kLongestShannonFanoCode)) return std::nullopt;
    codes[order[rank]] = {static_cast<std::uint16_t>(next / span), length};
    next += span;
  }
  return codes;
}

ShannonFanoTree::ShannonFanoTree(LsbBitReader& bits, std::size_t values) {
  std::vector<std::uint8_t> lengths;
  for (unsigned runs = bits.Bits(8) + 1; runs > 0; --runs) {
    const unsigned run = bits.Bits(8);
    lengths.insert(lengths.end(), (run >> 4) + 1, static_cast<std::uint8_t>((run & 15) + 1));
    if (lengths.size() > values) throw StreamFault{"a code tree has too many lengths"};
  }
  if (lengths.size() != values) throw StreamFault{"a code tree has too few lengths"};
  const std::optional<std::vector<ShannonFanoCode>> codes = ShannonFanoCodes(lengths);
  if (!codes) throw StreamFault{"a code tree's lengths make no prefix code"};
  for (const ShannonFanoCode& code : *codes) ++lengths_[code.length].count;
  unsigned index = 0;
  for (Length& length : lengths_) {
    length.firstIndex = index;
    index += length.count;
  }
  byCode_.resize(values);
  // A length's codes rise as its values fall, so the highest value holds its first code.
  std::array<unsigned, kLongestShannonFanoCode + 1> placed{};
  for (std::size_t value = values; value-- > 0;) {
    const ShannonFanoCode& code = (*codes)[value];
    Length& length = lengths_[code.length];
    if (placed[code.length] == 0) length.firstCode = code.bits;
    byCode_[length.firstIndex + placed[code.length]++] = static_cast<std::uint16_t>(value);
  }
}

unsigned ShannonFanoTree::Decode(LsbBitReader& bits) const {
  unsigned code = 0;
  for (int bitCount = 1; bitCount <= kLongestShannonFanoCode; ++bitCount) {
    code = code << 1 | bits.Bit();
    const Length& length = lengths_[bitCount];
    if (code >= length.firstCode && code - length.firstCode < length.count)
      return byCode_[length.firstIndex + code - length.firstCode];
  }
  throw StreamFault{"a code is in no tree"};
}

}  // namespace kolvare
