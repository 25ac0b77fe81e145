// Code page 437, the DOS screen's character set: the glyph each byte shows (the 01h-1Fh and 7Fh
// pictures included; 00h shows blank) and the byte a typed or named Unicode character becomes.
#pragma once

#include <cstdint>
#include <optional>

namespace kolvare {

char32_t Cp437Glyph(std::uint8_t byte);
// The byte whose glyph is `character`; control pictures map back to their bytes too.
std::optional<std::uint8_t> Cp437Byte(char32_t character);

}  // namespace kolvare
