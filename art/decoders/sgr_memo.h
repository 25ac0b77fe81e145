// What the plain SGR sequences read lately do to the pen, keyed by their bytes, so a picture that
// uses the same few colour sequences over and over parses each once. Only sequences TextPen takes
// as plain are kept, so bytes found here are always such a sequence; a key holds a sequence's
// bytes through its 'm' and nothing after, so no two sequences share one.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "art/decoders/numeric_bytes.h"
#include "art/decoders/text_pen.h"

namespace kolvare {

class SgrMemo {
 public:
  // Selects on `pen` the SGR sequence whose parameters start at `at`, when it is plain; then
  // returns the byte after its 'm', else nullptr with the pen as it was.
  const char* Select(TextPen& pen, const char* at, const char* end) {
    if (end - at < kKeyBytes) {
      const TextPen::Plain plain = TextPen::PlainChange(at, end);
      if (plain.after != nullptr) pen.Change(plain.change);
      return plain.after;
    }
    std::uint64_t words[2];
    std::memcpy(words, at, sizeof words);
    const std::size_t final = FinalIn(words[0]) < 8 ? FinalIn(words[0]) : 8 + FinalIn(words[1]);
    if (final >= kKeyBytes) return nullptr;  // too long to be plain and kept here
    // A cursor's move or another sequence before the next colour's 'm': no plain SGR, which
    // PlainChange would find only after a look in the memo.
    if (NumbersEnd(at) != final) return nullptr;
    const std::size_t length = final + 1;
    words[0] &= KeptBytes(length);
    words[1] &= length > 8 ? KeptBytes(length - 8) : 0;
    Entry* const set =
        &entries_[((words[0] * 0x9E3779B97F4A7C15u ^ words[1] * 0xC2B2AE3D27D4EB4Fu) >>
                   (64 - kSetBits)) *
                  kWays];
    for (int way = 0; way < kWays; ++way) {
      if (set[way].words[0] == words[0] && set[way].words[1] == words[1]) {
        pen.Change(set[way].change);
        return at + length;
      }
    }
    const TextPen::Plain plain = TextPen::PlainChange(at, at + length);
    if (plain.after == nullptr) return nullptr;
    // The newest first, the others a way further; field by field, since a whole entry made first
    // and copied in would be read back in pieces.
    for (int way = kWays - 1; way > 0; --way) set[way] = set[way - 1];
    set[0].words[0] = words[0];
    set[0].words[1] = words[1];
    set[0].change = plain.change;
    pen.Change(plain.change);
    return at + length;
  }

 private:
  static constexpr int kKeyBytes = 16;
  // Sets of two, so two sequences a picture uses often that fall in one set do not keep pushing
  // each other out.
  static constexpr int kSetBits = 8;
  static constexpr int kWays = 2;

  // Where the first 'm' lies among the 8 bytes of `word` as they lie in memory; 8 when none does.
  // Found by arithmetic on the word rather than a call: most sequences come here.
  static std::size_t FinalIn(std::uint64_t word) {
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t others = word ^ 0x6D6D6D6D6D6D6D6Du;  // zero where the byte is an 'm'
    // The high bit of each byte that is zero, and of no other: no carry crosses a byte.
    const std::uint64_t finals = ~(((others & kLowBits) + kLowBits) | others | kLowBits);
    if constexpr (std::endian::native == std::endian::little)
      return static_cast<std::size_t>(std::countr_zero(finals)) / 8;
    return static_cast<std::size_t>(std::countl_zero(finals)) / 8;
  }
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
  std::array<Entry, (std::size_t{1} << kSetBits) * kWays> entries_{};
};

}  // namespace kolvare
