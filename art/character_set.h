// The character sets a picture's bytes may be in, and the glyph each byte shows. A record's font
// name (TInfoS) says which: the IBM names use code page 437 unless they name another code page
// that is known here, and the Amiga fonts draw ISO-8859-1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kolvare {

enum class CharacterSet {
  CodePage437,
  CodePage737,
  CodePage775,
  CodePage850,
  CodePage852,
  CodePage855,
  CodePage857,
  CodePage860,
  CodePage861,
  CodePage862,
  CodePage863,
  CodePage865,
  CodePage866,
  CodePage869,
  Latin1,
};
inline constexpr std::size_t kCharacterSets = 15;

// The glyph `byte` shows; never a control character (those the set leaves undefined show blank).
char32_t GlyphOf(CharacterSet set, std::uint8_t byte);
// Every byte's glyph at once, for a caller turning many bytes of one set.
const std::array<char32_t, 256>& GlyphsOf(CharacterSet set);
// "CP437", "CP850", ..., "ISO-8859-1".
std::string_view CharacterSetName(CharacterSet set);
// The set a record's font name asks for; an empty or unknown name is code page 437.
CharacterSet CharacterSetOfFont(std::string_view fontName);

}  // namespace kolvare
