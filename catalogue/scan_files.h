// The directory scan: turns the first command-line argument into a search, fills the entry list
// in name order and keeps the count line on row 5 up to date while it works.
#pragma once

#include "catalogue/entry_list.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/heap.h"

namespace kolvare {

void ScanFiles(Console& console, EntryList& entries, Heap& heap, const CommandLine& commandLine);

}  // namespace kolvare
