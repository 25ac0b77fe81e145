// The 12-byte name field an entry shows: the file name's first 12 characters as code page 437
// bytes, padded with spaces. It is for the screen only; disk operations use the full name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kolvare {

using NameField = std::array<std::uint8_t, 12>;

// A character with no code page 437 glyph (control characters included), a byte that starts no
// UTF-8 character, and a glyph whose byte the teletype output acts on instead of showing (bell,
// backspace, line feed, carriage return) all show as "?".
NameField DisplayName(std::string_view fileName);

}  // namespace kolvare
