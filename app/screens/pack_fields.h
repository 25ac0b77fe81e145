// What the pack list shows of one file: its record's texts as terminal text, its date, type and
// size, and the folded text a filter searches. Read through an open for reading only, so a
// read-only file shows its record; a file that cannot be read shows its name and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/files.h"

namespace kolvare {

struct PackFields {
  bool hasRecord = false;
  std::string title, author, group;  // UTF-8, trailing blanks dropped
  std::string date;                  // "1996-03-01", or the eight bytes as they stand
  // The record's type by name, or its numbers; without a record, the format the art is read as
  // ("XBin, no record").
  std::string type;
  std::uint64_t size = 0;  // the file's length
  // Title, Author, Group and every comment line, letters in lower case (FoldCase), one a line.
  std::string folded;
};

// An archive's row also has its count of members and its cover (PackSummary).
PackFields ReadPackFields(FileSystem& files, const std::string& path);

// Letters in lower case: ASCII and the Latin-1 capitals (the accented ones code page 437 has);
// everything else as it is, so UTF-8 stays UTF-8.
std::string FoldCase(std::string text);

}  // namespace kolvare
