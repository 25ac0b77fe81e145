// Bounded line input with echo at the cursor, for the record editor's fields. Whatever is typed is
// kept as single code page 437 bytes; extended keys never reach the text, and nothing beyond the
// limit is stored or echoed.
#pragma once

#include <string>

#include "platform/console/console.h"

namespace kolvare {

// Reads until Enter or Esc (both end the line the same way) and returns at most `limit` bytes.
std::string ReadLine(Console& console, int limit);

}  // namespace kolvare
