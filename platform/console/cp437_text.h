// Whole texts between code page 437 bytes and UTF-8: what a record field shows as terminal text,
// and the bytes a UTF-8 text given on a command line is stored as. A control byte (00h-1Fh, 7Fh)
// never reaches the output raw: it becomes U+FFFD, or the picture the DOS screen shows for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare {

enum class ControlBytes {
  Replaced,  // U+FFFD, for text a terminal shows
  Pictured,  // the screen's pictures (01h is U+263A), 00h as U+0000: no byte is lost
};

std::string Utf8FromCp437(std::span<const std::uint8_t> bytes, ControlBytes controls);

// The first character of a text that has no code page 437 byte: a control character, a letter
// the code page lacks, or a byte that is not UTF-8 (then `character` is empty).
struct Unconvertible {
  std::size_t position;    // counted in characters from 0
  std::string character;   // the character as it was given, UTF-8
  char32_t codePoint = 0;  // 0 for a byte that is not UTF-8
};

struct Cp437Conversion {
  std::vector<std::uint8_t> bytes;  // one per character
  std::optional<Unconvertible> problem;
};

// Each character becomes the byte whose glyph it is (the pictures of 01h-1Fh included), U+0000
// the byte 00h; the other control characters have none.
Cp437Conversion Cp437FromUtf8(std::string_view text);

}  // namespace kolvare
