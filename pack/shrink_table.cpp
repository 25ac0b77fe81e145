#include "pack/shrink_table.h"

#include <bit>

namespace kolvare {

ShrinkTable::ShrinkTable() {
  for (unsigned code = 0; code < kControl; ++code) last_[code] = static_cast<std::uint8_t>(code);
  for (unsigned code = kFirstFree; code < kCodes; ++code) free_.Set(code);
}

void ShrinkTable::Add(unsigned prefix, std::uint8_t byte) {
  const unsigned code = nextFree_;
  if (code == kCodes) return;
  used_[code] = true;
  prefix_[code] = static_cast<std::uint16_t>(prefix);
  last_[code] = byte;
  free_.Reset(code);
  leaves_.Set(code);
  if (prefix >= kFirstFree && extensions_[prefix]++ == 0) leaves_.Reset(prefix);
  nextFree_ = free_.First(code + 1);
}

void ShrinkTable::ClearLeaves(unsigned kept) {
  // The leaves as they stand: a prefix whose last extension goes becomes a leaf for the next clear.
  const CodeSet clearing = leaves_;
  for (unsigned code = clearing.First(kFirstFree); code < kCodes; code = clearing.First(code + 1)) {
    if (code == kept) continue;
    used_[code] = false;
    leaves_.Reset(code);
    free_.Set(code);
    if (code < nextFree_) nextFree_ = code;
    const unsigned prefix = prefix_[code];
    if (prefix >= kFirstFree && --extensions_[prefix] == 0) leaves_.Set(prefix);
  }
}

unsigned ShrinkTable::CodeSet::First(unsigned from) const {
  for (unsigned word = from / 64; word < words_.size(); ++word) {
    std::uint64_t bits = words_[word];
    if (word == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) return word * 64 + static_cast<unsigned>(std::countr_zero(bits));
  }
  return kCodes;
}

}  // namespace kolvare
