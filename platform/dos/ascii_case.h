// Case folding as DOS did it: only the ASCII letters have a case. Bytes above 7Fh (UTF-8
// sequences, code page 437 glyphs) are never changed, so folding keeps a name's length and bytes.
#pragma once

#include <cstdint>

namespace kolvare {

constexpr std::uint8_t UpperAscii(std::uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

}  // namespace kolvare
