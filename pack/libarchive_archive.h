// The directory of an archive that libarchive reads (RAR 4 and 5, 7z, tar, and tar in gzip,
// bzip2 or xz), listed from its headers without decoding a member's content. Names are kept as
// the bytes libarchive holds (as stored for tar; RAR and 7z store Unicode, held as UTF-8 where
// the locale cannot say it) and as UTF-8 text where libarchive knows their character set. A
// member whose name could leave the archive, repeats an earlier member's, or that is encrypted,
// a link or a device is listed with its problem and never read.
//
//   const LibarchiveArchive archive = ReadLibarchiveArchive(ArchiveSource(bytes));
//   for (const LibarchiveMember& member : archive.members)
//     if (member.problem.empty()) ReadLibarchiveContent(ArchiveSource(bytes), member, keepTail);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/archive_source.h"

namespace kolvare {

struct LibarchiveMember {
  std::size_t index = 0;  // its place among the archive's entries: how its content is found again
  std::string name;       // '/' between folders
  std::string nameText;   // the name as UTF-8, or "" when libarchive cannot say its character set
  std::uint64_t size = 0;
  bool sizeStated = false;        // whether the header states the size (7z and tar do)
  std::uint32_t dosDateTime = 0;  // time in the low word, date in the high word; 0 when unstated
  std::string format;             // libarchive's name for the format, as it read this member
  bool encrypted = false;
  bool directory = false;
  std::string problem;  // why its content cannot be read: "" when it can
};

struct LibarchiveArchive {
  std::string format;  // as libarchive names it ("RAR5", "7-Zip", "GNU tar format", ...)
  std::string method;  // the filters the whole archive is packed in ("gzip"), "" for none
  std::vector<LibarchiveMember> members;
  std::string problem;  // why the listing stopped before the archive's end: "" when it did not
};

LibarchiveArchive ReadLibarchiveArchive(const ArchiveSource& source);

}  // namespace kolvare
