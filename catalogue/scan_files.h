// The directory scan: turns the first command-line argument into a search and fills the entry list
// in name order, reporting the count of entries as it goes so a caller can show its progress.
#pragma once

#include <functional>

#include "catalogue/entry_list.h"
#include "platform/dos/command_line.h"
#include "platform/dos/heap.h"

namespace kolvare {

// Called with 0 before the search and with the new count after every entry made.
using CountReport = std::function<void(int count)>;

void ScanFiles(EntryList& entries, Heap& heap, const CommandLine& commandLine,
               const CountReport& report);

}  // namespace kolvare
