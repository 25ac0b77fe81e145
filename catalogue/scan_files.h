// The directory scan: turns the first command-line argument into a search, fills the entry list
// in name order and keeps the count line on row 5 up to date while it works.
#pragma once

#include "catalogue/entry_list.h"
#include "platform/console/console.h"
#include "platform/dos/command_line.h"
#include "platform/dos/heap.h"

namespace kolvare {

void ScanFiles(Console& console, EntryList& entries, Heap& heap, const CommandLine& commandLine);

}  // namespace kolvare
