// Byte classes as ECMA-48 lays them out: parameter bytes 30h-3Fh, then intermediate bytes
// 20h-2Fh, then one final byte 40h-7Eh. Colons join sub-parameters (38:2:r:g:b), which only SGR
// has a use for. A parameter byte after an intermediate one, as in the
// malformed ESC[-1A, makes the sequence one to ignore rather than a guess at what it meant.
#include "art/control_sequence.h"

#include <algorithm>

namespace kolvare {

void ControlSequence::Start() {
  values_.fill(0);
  current_ = 0;
  anyParameter_ = false;
  sawIntermediate_ = false;
  ignored_ = false;
  colonJoined_ = 0;
  final_ = 0;
}

std::span<const int> ControlSequence::Parameters() const {
  if (!anyParameter_) return {};
  return {values_.data(), std::min(current_ + 1, kMostParameters)};
}

int ControlSequence::CountAt(std::size_t index) const {
  const int value = ValueAt(index);
  return value == 0 ? 1 : value;
}

}  // namespace kolvare
