#include "platform/console/cp437.h"

#include <string_view>

namespace kolvare {
namespace {

constexpr std::u32string_view kLow = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kHigh =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kLow.size() == 32 && kHigh.size() == 128);

}  // namespace

char32_t Cp437Glyph(std::uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return U'⌂';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::optional<std::uint8_t> Cp437Byte(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 0x20 && byte < 0x7F) continue;
    if (Cp437Glyph(static_cast<std::uint8_t>(byte)) == character)
      return static_cast<std::uint8_t>(byte);
  }
  // The Greek and math forms DOS users also reach for.
  if (character == U'β') return 0xE1;
  if (character == U'μ') return 0xE6;
  return std::nullopt;
}

}  // namespace kolvare
