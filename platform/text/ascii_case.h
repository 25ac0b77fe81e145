// Case folding as DOS did it: only the ASCII letters have a case. Bytes above 7Fh (UTF-8
// sequences, code page 437 glyphs) are never changed, so folding keeps a name's length and bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kolvare {

constexpr std::uint8_t UpperAscii(std::uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

// Equal but for the case of ASCII letters.
constexpr bool SameAsciiLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return UpperAscii(static_cast<std::uint8_t>(x)) == UpperAscii(static_cast<std::uint8_t>(y));
  });
}

}  // namespace kolvare
