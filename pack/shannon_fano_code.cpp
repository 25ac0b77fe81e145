#include "pack/shannon_fano_code.h"

#include "pack/stream_fault.h"

namespace kolvare {

std::optional<std::vector<ShannonFanoCode>> ShannonFanoCodes(
    std::span<const std::uint8_t> lengths) {
  CodesByLength counts{};
  for (const std::uint8_t length : lengths) {
    if (length < 1 || length > kLongestShannonFanoCode) return std::nullopt;
    ++counts[length];
  }
  std::optional<CodesByLength> next = FirstCodes(counts, CodeRule::ShannonFano);
  if (!next) return std::nullopt;
  std::vector<ShannonFanoCode> codes(lengths.size());
  for (std::size_t value = lengths.size(); value-- > 0;)
    codes[value] = {static_cast<std::uint16_t>((*next)[lengths[value]]++), lengths[value]};
  return codes;
}

ShannonFanoTree::ShannonFanoTree(LsbBitReader& bits, std::size_t values) {
  std::vector<std::uint8_t> lengths;
  for (unsigned runs = bits.Read(8) + 1; runs > 0; --runs) {
    const unsigned run = bits.Read(8);
    lengths.insert(lengths.end(), (run >> 4) + 1, static_cast<std::uint8_t>((run & 15) + 1));
    if (lengths.size() > values) throw StreamFault{"a code tree has too many lengths"};
  }
  if (lengths.size() != values) throw StreamFault{"a code tree has too few lengths"};
  if (!table_.Build(lengths, CodeRule::ShannonFano))
    throw StreamFault{"a code tree's lengths make no prefix code"};
}

unsigned ShannonFanoTree::Decode(LsbBitReader& bits) const {
  const std::optional<std::uint16_t> value = table_.Decode(bits);
  if (!value) throw StreamFault{"a code is in no tree"};
  return *value;
}

}  // namespace kolvare
