// The DOS directory search on Linux: SearchFirst starts a search for a mask ("dir/name-mask"),
// SearchNext goes on; each answers 0 when it found a file, whose name is then in the search, and
// a non-zero DOS code once nothing more matches. Entries are only ever examined with stat, never
// opened, so a FIFO cannot block the search; an unreadable or missing directory just ends it, with
// code 3 (path not found) or the code of the failure (5 when it may not be read).
#pragma once

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"

namespace kolvare {

// 20h: regular files (a symbolic link counts as what it points to), read-only ones included; no
// directories, devices, FIFOs, sockets, or hidden files (names beginning with ".").
enum class SearchAttribute : std::uint8_t { kArchive = 0x20 };

class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // The name of the file found last, without its directory.
  const std::string& Name() const { return name_; }

 private:
  struct Listing;
  friend int SearchFirst(std::string_view, SearchAttribute, DirectorySearch&);
  friend int SearchNext(DirectorySearch&);
  friend int SearchFolder(const std::string&, DirectorySearch&);

  std::string name_;
  std::string pattern_;
  std::unique_ptr<Listing> listing_;  // none while no directory is being read
};

// A mask without wildcards names one file: the entry of exactly that name when there is one,
// otherwise whatever matches it case-insensitively.
int SearchFirst(std::string_view mask, SearchAttribute attribute, DirectorySearch& search);
int SearchNext(DirectorySearch& search);

// A directory that is not there (or cannot be, its path too long or looping) is "path not found",
// as on DOS; one that may not be read says so.
int OpenFailureCode(int errnoValue);

// Whether a search for the wildcard mask `pattern` reports this entry of the open directory
// `directory`: a name that is not hidden, matches, and is a regular file (or a link to one).
bool IsSearchedFile(int directory, const dirent& entry, std::string_view pattern);

}  // namespace kolvare
