// The sorted, doubly linked list of found files with the entry on show. Entries are made once by
// the scan and live until the program ends. Following next from head visits every entry once in
// ascending CompareNames order; e.prev->next == e for all but the first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare {

class Heap;

struct FileEntry {
  std::array<std::uint8_t, 12> name;  // shown: the first 12 characters, space-padded
  FileEntry* prev = nullptr;
  FileEntry* next = nullptr;
  std::string fileName;  // the full name on disk
};

struct EntryList {
  FileEntry* head = nullptr;
  FileEntry* current = nullptr;
  std::string listDirectory;  // prefixed to every entry's file name for disk operations
};

// Charges 24 bytes to the heap's pool; the entry lives as long as the heap.
FileEntry* NewEntry(Heap& heap, const std::string& fileName);
// Full names, ASCII case ignored first, then byte by byte; zero only for the same name.
int CompareFileNames(std::string_view a, std::string_view b);
// The name with its ASCII letters in upper case: comparing these keys byte by byte, then the names
// themselves, is CompareFileNames' order, and sorting many names by them folds each name once.
std::string FoldedFileName(std::string_view name);
int CompareNames(const FileEntry& a, const FileEntry& b);
void InsertBefore(FileEntry*& link, FileEntry* entry);
void AppendAfter(FileEntry*& link, FileEntry* entry);
void SortedInsert(FileEntry*& link, FileEntry* entry);
// Links `arrived` (entries in the order they were made) into the empty list at `head` exactly as
// SortedInsert of each in turn would, in n log n name comparisons rather than n squared.
void LinkSorted(FileEntry*& head, std::vector<FileEntry*> arrived);
// Whether an entry from `start` on has a name beginning with `initial` (letters in either case).
bool HasInitial(const FileEntry* start, std::uint8_t initial);
std::string EntryFileName(const FileEntry& entry);
// The searched directory ("" or ending in "/") followed by the full file name.
std::string EntryPath(const EntryList& list, const FileEntry& entry);

}  // namespace kolvare
