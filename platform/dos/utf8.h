// UTF-8, the encoding of Linux file names and of terminal text: one character decoded from the
// front of a text, and one appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvare {

// Decodes one UTF-8 character from the front of `text`; the count of bytes it used, or 0 when
// the text does not begin with a complete, valid sequence.
struct Utf8Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};
Utf8Decoded DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t character);

}  // namespace kolvare
