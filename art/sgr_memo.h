// What the plain SGR sequences read lately do to the pen, keyed by their bytes, so a picture that
// uses the same few colour sequences over and over parses each once. Only sequences TextPen takes
// as plain are kept, so bytes found here are always such a sequence; a key holds a sequence's
// bytes through its 'm' and nothing after, so no two sequences share one.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "art/text_pen.h"

namespace kolvare {

class SgrMemo {
 public:
  // Selects on `pen` the SGR sequence whose parameters start at `at`, when it is plain; then
  // returns the byte after its 'm', else nullptr with the pen as it was.
  const char* Select(TextPen& pen, const char* at, const char* end) {
    PenChange change;
    if (end - at < kKeyBytes) {
      const char* after = TextPen::PlainChange(at, end, change);
      if (after != nullptr) pen.Change(change);
      return after;
    }
    const void* final = std::memchr(at, 'm', kKeyBytes);
    if (final == nullptr) return nullptr;  // too long to be plain and kept here
    const auto length = static_cast<std::size_t>(static_cast<const char*>(final) - at) + 1;
    std::uint64_t words[2];
    std::memcpy(words, at, sizeof words);
    words[0] &= KeptBytes(length);
    words[1] &= length > 8 ? KeptBytes(length - 8) : 0;
    Entry& entry = entries_[(words[0] * 0x9E3779B97F4A7C15u ^ words[1] * 0xC2B2AE3D27D4EB4Fu) >>
                            (64 - kEntryBits)];
    if (entry.words[0] != words[0] || entry.words[1] != words[1]) {
      if (TextPen::PlainChange(at, at + length, change) == nullptr) return nullptr;
      entry = {{words[0], words[1]}, change};
    }
    pen.Change(entry.change);
    return at + length;
  }

 private:
  static constexpr int kKeyBytes = 16;
  static constexpr int kEntryBits = 9;

  // The mask keeping the first `count` bytes (1-8) of a word as it lies in memory.
  static constexpr std::uint64_t KeptBytes(std::size_t count) {
    if (count >= 8) return ~std::uint64_t{0};
    const unsigned bits = static_cast<unsigned>(count) * 8;
    if constexpr (std::endian::native == std::endian::little) return (std::uint64_t{1} << bits) - 1;
    return ~(~std::uint64_t{0} >> bits);
  }

  struct Entry {
    std::uint64_t words[2] = {0, 0};  // never a key: every key holds its 'm'
    PenChange change;
  };
  std::array<Entry, std::size_t{1} << kEntryBits> entries_{};
};

}  // namespace kolvare
