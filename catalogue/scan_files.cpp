// The argument is used whole. A trailing "/" or "\" names a directory, and so does the name of one
// that exists; every "\" becomes "/" for the disk, and ":" means nothing (there are no drives).
// Only the first search can fail (the directory is read by it); a failure after it just ends the
// list, as on DOS. The count is reported before the search and after every entry made. The
// entries are gathered as the search finds them and linked in name order once it ends, so a
// directory read in any order costs n log n name comparisons, not the n squared of walking the
// list from its head for every entry.
#include "catalogue/scan_files.h"

#include <string>
#include <utility>
#include <vector>

#include "catalogue/search_mask.h"
#include "platform/dos/directory_search.h"

namespace kolvare {

int ScanFiles(EntryList& entries, Heap& heap, const CommandLine& commandLine,
              const CountReport& report) {
  return ScanMask(entries, heap, SearchMask(commandLine.FirstArgument()), report);
}

int ScanMask(EntryList& entries, Heap& heap, const std::string& mask, const CountReport& report) {
  int count = 0;
  report(count);
  entries.listDirectory = DirectoryOf(mask);

  DirectorySearch search;
  std::vector<FileEntry*> arrived;
  int code = SearchFirst(mask, SearchAttribute::kArchive, search);
  const int failure = code == kNoMoreFiles ? 0 : code;
  for (; code == 0; code = SearchNext(search)) {
    arrived.push_back(NewEntry(heap, search.Name()));
    ++count;
    report(count);
  }
  LinkSorted(entries.head, std::move(arrived));
  return failure;
}

}  // namespace kolvare
