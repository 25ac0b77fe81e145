// Both directions go through the one glyph table of cp437.h, so a text written as UTF-8 and read
// back as bytes (or the other way) comes back unchanged wherever the code page has the character.
#include "platform/console/cp437_text.h"

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

bool IsControlByte(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}

char32_t Character(std::uint8_t byte, ControlBytes controls) {
  if (!IsControlByte(byte)) return Cp437Glyph(byte);
  if (controls == ControlBytes::Replaced) return kReplacementCharacter;
  return byte == 0 ? U'\0' : Cp437Glyph(byte);
}

}  // namespace

std::string Utf8FromCp437(std::span<const std::uint8_t> bytes, ControlBytes controls) {
  std::string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);  // the code page's printable lower half is ASCII
    } else {
      AppendUtf8(text, Character(byte, controls));
    }
  }
  return text;
}

Cp437Conversion Cp437FromUtf8(std::string_view text) {
  Cp437Conversion conversion;
  for (std::size_t position = 0; !text.empty(); ++position) {
    const Utf8Decoded decoded = DecodeUtf8(text);
    if (decoded.length == 0) {
      conversion.problem = Unconvertible{position, std::string(text.substr(0, 1))};
      return conversion;
    }
    // U+0000 is how the pictured form writes 00h, so it is taken back as that byte.
    const std::optional<std::uint8_t> byte =
        decoded.character == U'\0' ? std::uint8_t{0} : Cp437Byte(decoded.character);
    if (!byte) {
      conversion.problem =
          Unconvertible{position, std::string(text.substr(0, decoded.length)), decoded.character};
      return conversion;
    }
    conversion.bytes.push_back(*byte);
    text.remove_prefix(decoded.length);
  }
  return conversion;
}

}  // namespace kolvare
