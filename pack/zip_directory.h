// The central directory of a ZIP archive read into its members, found from the end record (and
// the Zip64 end record through its locator). It reads only the archive's last 64 KiB and the
// directory itself, both bounded, and judges each member by its directory entry alone: its local
// header is checked apart (local_headers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/zip_member.h"
#include "platform/dos/files.h"

namespace kolvare {

struct ZipDirectory {
  std::vector<ZipMember> members;  // in the directory's order
  std::string comment;             // the archive comment's bytes
  // Bytes before the archive proper (a self-extractor's program), added to every stated offset.
  std::uint64_t prefixBytes = 0;
  std::uint64_t directoryStart = 0;  // in the file; the members' data lie before it
  // Where the directory ends: the Zip64 end record when there is one, else the end record; and
  // where the end record (with the comment after it) lies.
  std::uint64_t directoryEnd = 0;
  std::uint64_t endRecordAt = 0;
  bool zip64 = false;  // a Zip64 end record and its locator lie between the two
  // Why the archive cannot be read (whole or past the members listed), as a sentence part.
  std::string problem;
};

// `length` is the file's length: nothing is read past it.
ZipDirectory ReadZipDirectory(FileSystem& files, File& file, std::uint64_t length);

}  // namespace kolvare
