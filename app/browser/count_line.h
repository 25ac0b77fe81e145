// The count line on row 5: the files found so far, right-aligned in 4 columns, and what is left of
// the DOS entry pool (0 once it is spent), in 5, written in the current attribute while the scan
// runs. A number wider than its field widens it and moves the rest of the line along.
#pragma once

#include "platform/console/console.h"
#include "platform/dos/heap.h"

namespace kolvare {

// Also lets the terminal show the screen, at most every so often, while the scan goes on.
void ShowCount(Console& console, int count, const Heap& heap);

}  // namespace kolvare
