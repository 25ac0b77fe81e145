#include "pack/shrink_table.h"

namespace kolvare {

ShrinkTable::ShrinkTable() {
  for (unsigned code = 0; code < kControl; ++code) last_[code] = static_cast<std::uint8_t>(code);
}

void ShrinkTable::Add(unsigned prefix, std::uint8_t byte) {
  if (nextFree_ == kCodes) return;
  used_[nextFree_] = true;
  prefix_[nextFree_] = static_cast<std::uint16_t>(prefix);
  last_[nextFree_] = byte;
  FindNextFree(nextFree_ + 1);
}

void ShrinkTable::ClearLeaves(unsigned kept) {
  std::array<bool, kCodes> extended{};
  for (unsigned code = kFirstFree; code < kCodes; ++code)
    if (used_[code]) extended[prefix_[code]] = true;
  for (unsigned code = kFirstFree; code < kCodes; ++code)
    if (!extended[code] && code != kept) used_[code] = false;
  FindNextFree(kFirstFree);
}

void ShrinkTable::FindNextFree(unsigned from) {
  nextFree_ = from;
  while (nextFree_ < kCodes && used_[nextFree_]) ++nextFree_;
}

}  // namespace kolvare
