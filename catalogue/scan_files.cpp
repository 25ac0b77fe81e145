// The argument is used whole. A trailing "/" or "\" names a directory; every "\" becomes "/" for
// the disk, and ":" means nothing (there are no drives). The count is reported before the search
// and after every entry, once the entry is linked and its heap taken. Each entry finds its place
// through an ordered index of the entries linked so far, so a directory read in any order costs n
// log n name comparisons, not the n squared of walking the list from its head every time.
#include "catalogue/scan_files.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "platform/dos/directory_search.h"

namespace kolvare {
namespace {

std::string SearchMask(std::string argument) {
  if (argument.empty()) return "*.*";
  std::replace(argument.begin(), argument.end(), '\\', '/');
  if (argument.back() == '/') argument += "*.*";
  return argument;
}

std::string DirectoryOf(const std::string& mask) {
  const std::size_t slash = mask.find_last_of('/');
  return slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
}

struct NameOrder {
  bool operator()(const FileEntry* a, const FileEntry* b) const { return CompareNames(*a, *b) < 0; }
};
using EntryIndex = std::set<FileEntry*, NameOrder>;

// The link that points at `entry`: the head for the first entry, else its predecessor's next.
FileEntry*& LinkTo(EntryList& entries, FileEntry* entry) {
  return entry->prev == nullptr ? entries.head : entry->prev->next;
}

// SortedInsert starts at the last entry ordered before the new one, so its walk takes one step.
void InsertInOrder(EntryList& entries, EntryIndex& index, FileEntry* entry) {
  const auto following = index.lower_bound(entry);
  if (following == index.begin()) {
    SortedInsert(entries.head, entry);
  } else {
    SortedInsert(LinkTo(entries, *std::prev(following)), entry);
  }
  index.insert(following, entry);
}

}  // namespace

void ScanFiles(EntryList& entries, Heap& heap, const CommandLine& commandLine,
               const CountReport& report) {
  int count = 0;
  report(count);
  const std::string mask = SearchMask(commandLine.FirstArgument());
  entries.listDirectory = DirectoryOf(mask);

  DirectorySearch search;
  EntryIndex index;
  for (int code = SearchFirst(mask, SearchAttribute::kArchive, search); code == 0;
       code = SearchNext(search)) {
    InsertInOrder(entries, index, NewEntry(heap, search.Name()));
    ++count;
    report(count);
  }
}

}  // namespace kolvare
