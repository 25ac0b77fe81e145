// The directory scan: turns the first command-line argument into a search and fills the empty entry
// list in name order, reporting the count of entries as it goes so a caller can show its progress.
// There is no limit on the count: every matching file is listed.
#pragma once

#include <functional>
#include <string>

#include "catalogue/entry_list.h"
#include "platform/dos/command_line.h"
#include "platform/dos/heap.h"

namespace kolvare {

// Called with 0 before the search and with the new count after every entry made; the list is
// linked once the search has ended.
using CountReport = std::function<void(int count)>;

// 0 when the directory was searched, whatever matched; else the DOS code of why it could not be
// (3: path not found), the list then empty.
int ScanFiles(EntryList& entries, Heap& heap, const CommandLine& commandLine,
              const CountReport& report);
// The same for a search mask already made (SearchMask): the browser's scan of a pack it opens.
int ScanMask(EntryList& entries, Heap& heap, const std::string& mask, const CountReport& report);

}  // namespace kolvare
