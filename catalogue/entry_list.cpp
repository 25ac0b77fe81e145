// A doubly linked list kept in name order: insertions take the incoming link (head or some
// entry's next) by reference and walk the chain from there in a loop, so a list of any length
// costs no stack. Names compare in full, so two distinct files never compare equal and none is
// dropped.
#include "catalogue/entry_list.h"

#include <algorithm>
#include <memory>

#include "catalogue/display_name.h"
#include "platform/dos/heap.h"
#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

// What one entry cost on DOS, as the count line's figure charges it: 12 name bytes and two far
// links, which the heap rounds up to 24.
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

// The first 8 bytes of a name, folded to upper case, most significant first: two names whose keys
// differ compare as their keys do under CompareFileNames, which makes most comparisons of a sort
// one of two numbers held side by side. A name holds no zero byte, so the zeros filling a short
// name's key put it before the longer names it begins.
std::uint64_t OrderKey(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = key << 8 | (i < name.size() ? UpperAscii(static_cast<std::uint8_t>(name[i])) : 0);
  return key;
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
  FileEntry** at = &link;
  while (*at != nullptr && (*at)->next != nullptr) at = &(*at)->next;
  if (*at == nullptr) {
    InsertBefore(*at, entry);
  } else {
    (*at)->next = entry;
    entry->prev = *at;
  }
}

// An entry whose name equals the last one's is left unlinked, as on DOS; one directory search
// never yields two equal names.
void SortedInsert(FileEntry*& link, FileEntry* entry) {
  for (FileEntry** at = &link;; at = &(*at)->next) {
    FileEntry* const here = *at;
    if (here == nullptr) return InsertBefore(*at, entry);
    const int order = CompareNames(*here, *entry);
    if (order > 0) return InsertBefore(*at, entry);
    if (here->next == nullptr) {
      if (order < 0) AppendAfter(*at, entry);
      return;
    }
  }
}

// SortedInsert leaves an entry unlinked exactly when its name equals the greatest one linked so
// far (then the last entry), and puts every other one behind the linked entries whose names are not
// greater: what is left, sorted stably, is its list. From the last entry's incoming link,
// AppendAfter takes one step.
void LinkSorted(FileEntry*& head, std::vector<FileEntry*> arrived) {
  struct Keyed {
    std::uint64_t key;
    FileEntry* entry;
  };
  std::vector<Keyed> kept;
  kept.reserve(arrived.size());
  const FileEntry* greatest = nullptr;
  for (FileEntry* entry : arrived) {
    const int order = greatest == nullptr ? 1 : CompareNames(*entry, *greatest);
    if (order == 0) continue;
    if (order > 0) greatest = entry;
    kept.push_back({OrderKey(entry->fileName), entry});
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : CompareNames(*a.entry, *b.entry) < 0;
  });
  FileEntry** toLast = &head;
  for (const Keyed& each : kept) {
    AppendAfter(*toLast, each.entry);
    if (*toLast != each.entry) toLast = &(*toLast)->next;
  }
}

bool HasInitial(const FileEntry* start, std::uint8_t initial) {
  for (const FileEntry* entry = start; entry != nullptr; entry = entry->next)
    if (UpperAscii(entry->name[0]) == UpperAscii(initial)) return true;
  return false;
}

std::string EntryFileName(const FileEntry& entry) {
  return entry.fileName;
}

std::string EntryPath(const EntryList& list, const FileEntry& entry) {
  return list.listDirectory + EntryFileName(entry);
}

}  // namespace kolvare
