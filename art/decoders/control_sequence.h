// One control sequence (ESC [ parameters final) read a byte at a time, so a sequence split between
// two chunks of input reads as if it came whole. Whatever the input, it holds at most 16
// parameters, each saturated at kMostParameterValue: thousands of parameters or digits cost no
// memory. A sequence with a private marker (ESC[?7h, ESC[=3h), intermediate bytes, or sub-
// parameters (':') in anything but SGR completes like any other but is not to be obeyed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace kolvare {

inline constexpr int kMostParameterValue = 1 << 30;

class ControlSequence {
 public:
  enum class Step {
    Pending,    // the byte belongs to the sequence, which goes on
    Complete,   // the byte was the final one
    Abandoned,  // the byte cannot be part of a sequence: the sequence is dropped, the byte is not
  };

  // Called after ESC [. Parameters are cleared as they are reached, not all at once.
  void Start() {
    values_[0] = 0;
    current_ = 0;
    anyParameter_ = false;
    sawIntermediate_ = false;
    ignored_ = false;
    colonJoined_ = 0;
    final_ = 0;
  }
  Step Take(std::uint8_t byte);
  // Takes the digits and semicolons from `at` on, right after Start, as Take would one by one;
  // returns the first byte that is neither. Kept in locals, since most of a sequence is these.
  const char* TakeParameters(const char* at, const char* end);

  // After Complete:
  char Final() const { return final_; }
  bool Obeyed() const { return !ignored_ && (colonJoined_ == 0 || final_ == 'm'); }
  // Bit i: parameter i was followed by ':' rather than ';'.
  std::uint32_t ColonJoined() const { return colonJoined_; }
  // The first 16 parameters; an empty one reads 0. ESC[m has none.
  std::span<const int> Parameters() const {
    if (!anyParameter_) return {};
    return {values_.data(), std::min(current_ + 1, kMostParameters)};
  }
  // Parameter `index` as a count or position: 0 or absent means 1.
  int CountAt(std::size_t index) const {
    const int value = ValueAt(index);
    return value == 0 ? 1 : value;
  }
  int ValueAt(std::size_t index) const { return index < Parameters().size() ? values_[index] : 0; }

 private:
  static constexpr std::size_t kMostParameters = 16;

  std::array<int, kMostParameters> values_{};  // those up to current_ are the sequence's
  std::size_t current_ = 0;                    // the parameter being read
  bool anyParameter_ = false;
  bool sawIntermediate_ = false;
  bool ignored_ = false;
  std::uint32_t colonJoined_ = 0;
  char final_ = 0;
};

// Inline: every byte of every sequence comes here.
inline ControlSequence::Step ControlSequence::Take(std::uint8_t byte) {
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
    if (current_ < kMostParameters && ++current_ < kMostParameters) values_[current_] = 0;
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

inline const char* ControlSequence::TakeParameters(const char* at, const char* end) {
  const char* const start = at;
  std::size_t current = 0;
  int value = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<std::uint8_t>(*at) - 0x30u;
    if (digit <= 9) {
      value = value < kMostParameterValue / 10
                  ? std::min(value * 10 + static_cast<int>(digit), kMostParameterValue)
                  : kMostParameterValue;
    } else if (*at == ';') {
      if (current < kMostParameters) values_[current++] = value;
      value = 0;
    } else {
      break;
    }
  }
  if (current < kMostParameters) values_[current] = value;
  current_ = current;
  anyParameter_ = at != start;
  return at;
}

}  // namespace kolvare
