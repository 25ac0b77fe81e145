// A doubly linked list kept in name order: insertions take the incoming link (head or some
// entry's next) by reference and walk the chain recursively. Names compare in full, so two
// distinct files never compare equal and none is dropped.
#include "catalogue/entry_list.h"

#include <algorithm>
#include <memory>

#include "catalogue/display_name.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/heap.h"

namespace kolvare {
namespace {

// What one entry cost on DOS: 12 name bytes and two far links; the heap rounds it up to 24.
constexpr std::size_t kDosEntryBytes = 12 + 4 + 4;

int CompareBytes(std::uint8_t a, std::uint8_t b) {
  return int{a} - int{b};
}

// Lexicographic over unsigned bytes; a name sorts before any longer name it is a prefix of.
template <typename Fold>
int CompareFolded(std::string_view a, std::string_view b, Fold fold) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int order =
        CompareBytes(fold(static_cast<std::uint8_t>(a[i])), fold(static_cast<std::uint8_t>(b[i])));
    if (order != 0) return order;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

FileEntry* NewEntry(Heap& heap, const std::string& fileName) {
  heap.Take(kDosEntryBytes);
  auto entry = std::make_unique<FileEntry>();
  entry->name = DisplayName(fileName);
  entry->fileName = fileName;
  return heap.Keep(std::move(entry));
}

// Upper-case folding keeps all-upper-case DOS names in exactly their byte order.
int CompareFileNames(std::string_view a, std::string_view b) {
  const int ignoringCase = CompareFolded(a, b, UpperAscii);
  if (ignoringCase != 0) return ignoringCase;
  return CompareFolded(a, b, [](std::uint8_t byte) { return byte; });
}

std::string FoldedFileName(std::string_view name) {
  std::string folded(name);
  for (char& byte : folded) byte = static_cast<char>(UpperAscii(static_cast<std::uint8_t>(byte)));
  return folded;
}

int CompareNames(const FileEntry& a, const FileEntry& b) {
  return CompareFileNames(a.fileName, b.fileName);
}

void InsertBefore(FileEntry*& link, FileEntry* entry) {
  FileEntry* const following = link;
  if (following != nullptr) {
    entry->next = following;
    entry->prev = following->prev;
    following->prev = entry;
  }
  link = entry;
}

void AppendAfter(FileEntry*& link, FileEntry* entry) {
  if (link == nullptr) {
    InsertBefore(link, entry);
  } else if (link->next != nullptr) {
    AppendAfter(link->next, entry);
  } else {
    link->next = entry;
    entry->prev = link;
  }
}

// An entry whose name equals the last one's is left unlinked, as on DOS; one directory search
// never yields two equal names.
void SortedInsert(FileEntry*& link, FileEntry* entry) {
  if (link == nullptr) {
    InsertBefore(link, entry);
    return;
  }
  const int order = CompareNames(*link, *entry);
  if (link->next == nullptr) {
    if (order > 0)
      InsertBefore(link, entry);
    else if (order < 0)
      AppendAfter(link, entry);
    return;
  }
  if (order > 0)
    InsertBefore(link, entry);
  else
    SortedInsert(link->next, entry);
}

bool HasInitial(const FileEntry* start, std::uint8_t initial) {
  if (start == nullptr) return false;
  if (UpperAscii(start->name[0]) == UpperAscii(initial)) return true;
  return HasInitial(start->next, initial);
}

std::string EntryFileName(const FileEntry& entry) {
  return entry.fileName;
}

std::string EntryPath(const EntryList& list, const FileEntry& entry) {
  return list.listDirectory + EntryFileName(entry);
}

}  // namespace kolvare
