// The help box behind F1: nine rows of 79 characters in the box area and, on the area's last row,
// the keys this edition adds, shown until a key is waiting. The key that closes it, and every key
// typed behind it, is discarded.
#pragma once

#include "platform/console/console.h"

namespace kolvare {

// Returns with the box area blank again.
void ShowHelp(Console& console);

}  // namespace kolvare
