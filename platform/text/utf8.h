// UTF-8, the encoding of Linux file names and of terminal text: one character decoded from the
// front of a text, one appended, and a text made safe to show.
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
// `text` with every control character (C0, DEL, C1) and every byte that is not UTF-8 replaced by
// U+FFFD, so a file name can be written to a terminal without acting on it.
std::string PrintableUtf8(std::string_view text);

}  // namespace kolvare
