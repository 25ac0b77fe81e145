// Only the padding at the end goes: spaces and zero bytes inside a field are part of its text.
#include "app/modes/field_text.h"

namespace kolvare {

std::string FieldText(std::span<const std::uint8_t> field, ControlBytes controls) {
  std::size_t length = field.size();
  while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == 0)) --length;
  return Utf8FromCp437(field.first(length), controls);
}

}  // namespace kolvare
