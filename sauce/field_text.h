// A record field's text: the bytes in front of its padding (the spaces and NULs at its end; those
// inside belong to the text), as code page 437 bytes or turned into UTF-8, and the way back.
// The listings, the pack list, the font name and the checks read a field through these, so none
// of them disagrees with another on where a text ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cp437_text.h"

namespace kolvare {

std::span<const std::uint8_t> Unpadded(std::span<const std::uint8_t> field);
// `field` holding `text`, cut to its size, and `padding` after it: spaces for the texts, as the
// format writes them.
template <typename Text>
void PutPadded(std::span<std::uint8_t> field, const Text& text, std::uint8_t padding = ' ') {
  const std::size_t length = std::min(std::size(text), field.size());
  std::copy_n(std::begin(text), length, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), padding);
}
// Unpadded, then code page 437 as UTF-8. Text meant for a terminal shows control bytes as
// U+FFFD; text meant for a program (JSON) keeps them as the screen's pictures.
std::string FieldText(std::span<const std::uint8_t> field, ControlBytes controls);
// A UTF-8 text as code page 437 bytes, one per character; none when a character has no byte.
std::optional<std::vector<std::uint8_t>> Cp437Bytes(std::string_view text);

}  // namespace kolvare
