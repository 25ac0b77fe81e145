// A record field's text: the bytes in front of its padding (the spaces and NULs at its end; those
// inside belong to the text), as code page 437 bytes or turned into UTF-8, and the way back.
// Every reader of a field, the viewer, the pack list, the scripts and the checks alike, reads it
// through these, so no two of them disagree on where a text ends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cp437_text.h"

namespace kolvare {

std::span<const std::uint8_t> Unpadded(std::span<const std::uint8_t> field);
// Unpadded, then code page 437 as UTF-8. Text meant for a terminal shows control bytes as
// U+FFFD; text meant for a program (JSON) keeps them as the screen's pictures.
std::string FieldText(std::span<const std::uint8_t> field, ControlBytes controls);
// A UTF-8 text as code page 437 bytes, one per character; none when a character has no byte.
std::optional<std::vector<std::uint8_t>> Cp437Bytes(std::string_view text);

}  // namespace kolvare
