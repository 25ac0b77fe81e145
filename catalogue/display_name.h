// What the DOS screen can show of a Linux name: one code page 437 byte per character. The 12-byte
// name field an entry shows is the first 12 of them, padded with spaces; the whole name is shown
// too when it does not fit. Both are for the screen only; disk operations use the name itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvare {

using NameField = std::array<std::uint8_t, 12>;

// A character with no code page 437 glyph (control characters included), a byte that starts no
// UTF-8 character, and a glyph whose byte the teletype output acts on instead of showing
// (backspace, line feed, carriage return) all show as "?".
std::string ShownName(std::string_view fileName);
NameField DisplayName(std::string_view fileName);

}  // namespace kolvare
