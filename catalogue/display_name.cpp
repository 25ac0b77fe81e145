// Turns a Linux name into what the DOS screen can show: one code page 437 byte per character,
// so a name of any length or encoding always fills exactly the 12 cells of the field.
#include "catalogue/display_name.h"

#include "platform/console/cp437.h"
#include "platform/dos/utf8.h"

namespace kolvare {
namespace {

std::uint8_t ShownByte(char32_t character) {
  const std::uint8_t byte = Cp437Byte(character).value_or('?');
  switch (byte) {
    case 0x07:
    case 0x08:
    case 0x0A:
    case 0x0D:
      return '?';
  }
  return byte;
}

}  // namespace

NameField DisplayName(std::string_view fileName) {
  NameField field;
  field.fill(' ');
  for (std::uint8_t& cell : field) {
    if (fileName.empty()) break;
    const Utf8Decoded decoded = DecodeUtf8(fileName);
    cell = decoded.length == 0 ? '?' : ShownByte(decoded.character);
    fileName.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
  }
  return field;
}

}  // namespace kolvare
