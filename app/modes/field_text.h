// A record field as text for a script: its trailing spaces and zero bytes removed (they only pad
// the field), then code page 437 turned into UTF-8. Text meant for a terminal shows control bytes
// as U+FFFD; text meant for a program (JSON) keeps them as the screen's pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/console/cp437_text.h"

namespace kolvare {

std::string FieldText(std::span<const std::uint8_t> field, ControlBytes controls);

}  // namespace kolvare
