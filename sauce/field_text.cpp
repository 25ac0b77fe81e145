#include "sauce/field_text.h"

namespace kolvare {

std::span<const std::uint8_t> Unpadded(std::span<const std::uint8_t> field) {
  std::size_t length = field.size();
  while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == 0)) --length;
  return field.first(length);
}

std::string FieldText(std::span<const std::uint8_t> field, ControlBytes controls) {
  return Utf8FromCp437(Unpadded(field), controls);
}

std::optional<std::vector<std::uint8_t>> Cp437Bytes(std::string_view text) {
  Cp437Conversion conversion = Cp437FromUtf8(text);
  if (conversion.problem) return std::nullopt;
  return std::move(conversion.bytes);
}

}  // namespace kolvare
