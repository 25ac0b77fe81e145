// Every character becomes exactly one byte, so the shown name's length is the name's length in
// characters and a name of any encoding fills the 12 cells of the field exactly.
#include "catalogue/display_name.h"

#include <algorithm>

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

char ShownByte(char32_t character) {
  const std::uint8_t byte = Cp437Byte(character).value_or('?');
  switch (byte) {
    case 0x08:
    case 0x0A:
    case 0x0D:
      return '?';
  }
  return static_cast<char>(byte);
}

// The first `characters` characters of the name as shown, or fewer when the name is shorter.
std::string ShownCharacters(std::string_view fileName, std::size_t characters) {
  std::string shown;
  while (!fileName.empty() && shown.size() < characters) {
    const Utf8Decoded decoded = DecodeUtf8(fileName);
    shown += decoded.length == 0 ? '?' : ShownByte(decoded.character);
    fileName.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
  }
  return shown;
}

}  // namespace

std::string ShownName(std::string_view fileName) {
  return ShownCharacters(fileName, fileName.size());
}

// Only the field's 12 characters are decoded: a long name costs no more than a short one.
NameField DisplayName(std::string_view fileName) {
  NameField field;
  field.fill(' ');
  const std::string shown = ShownCharacters(fileName, field.size());
  std::copy(shown.begin(), shown.end(), field.begin());
  return field;
}

}  // namespace kolvare
