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

ControlSequence::Step ControlSequence::Take(std::uint8_t byte) {
  const unsigned digit = byte - 0x30u;
  if (digit <= 9 && !sawIntermediate_) {  // by far the most common byte, so tested first
    anyParameter_ = true;
    if (current_ < kMostParameters) {
      int& value = values_[current_];
      value = value < kMostParameterValue / 10
                  ? std::min(value * 10 + static_cast<int>(digit), kMostParameterValue)
                  : kMostParameterValue;
    }
    return Step::Pending;
  }
  if ((byte == ';' || byte == ':') && !sawIntermediate_) {
    anyParameter_ = true;
    if (byte == ':' && current_ < kMostParameters) colonJoined_ |= std::uint32_t{1} << current_;
    if (current_ < kMostParameters) ++current_;  // at kMostParameters the rest are dropped
    return Step::Pending;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    final_ = static_cast<char>(byte);
    return Step::Complete;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    sawIntermediate_ = true;
    return Step::Pending;
  }
  if (byte >= 0x30 && byte <= 0x3F) {  // a private marker, or a parameter too late
    ignored_ = true;
    return Step::Pending;
  }
  return Step::Abandoned;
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
