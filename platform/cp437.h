// Code page 437, the DOS screen's character set: the glyph each byte shows (the 01h-1Fh and 7Fh
// pictures included; 00h shows blank) and the byte a typed or named Unicode character becomes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvare {

char32_t Cp437Glyph(std::uint8_t byte);
// The byte whose glyph is `character`; control pictures map back to their bytes too.
std::optional<std::uint8_t> Cp437Byte(char32_t character);

// Decodes one UTF-8 character from the front of `text`; the count of bytes it used, or 0 when
// the text does not begin with a complete, valid sequence.
struct Utf8Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};
Utf8Decoded DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t character);

}  // namespace kolvare
