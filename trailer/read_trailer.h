// A file's trailer as a value: the record, its comment lines and where the trailer begins, read
// from one path with no state kept between calls, so a caller may read any number of files in any
// order (a listing, for instance). The rules are the ones the browser shows and edits by:
// - A file has a record when it is longer than 128 bytes and its last 128 begin with "SAUCE"; a
//   file of 128 bytes or less has none, whatever it holds.
// - The comment block counts only when Comments is above 0 and "COMNT" stands exactly
//   5 + 64 x Comments bytes in front of the record. Otherwise no lines are read, and the record's
//   Comments byte is left as it stands (it then owns no lines).
// - Of a block of more than 100 lines, lines 1-100 are read; the layout still spans the whole
//   block, so removal takes all of it.
// - A file a kill left in the stage of a shorter write (tail_stage.h) has the trailer it is to be
//   cut to, with the art in front of the stage's first copy.
// - A file that cannot be opened for reading and writing (missing, read-only, not a regular file)
//   has none, as on DOS, where such a file fails the program's open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/sauce_record.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

struct Trailer {
  SauceRecord record;
  std::vector<CommentLine> lines;  // empty when the record owns no lines
  TrailerLayout layout;
};

// None when the file has no record or cannot be opened. One open and one read of the file's tail;
// a failure after the open (the file shrank while it was read) ends the program with run-time
// error 100, as every trailer operation does.
std::optional<Trailer> ReadTrailer(FileSystem& files, const std::string& path);
// The trailer a tail already read holds, by the same rules.
std::optional<Trailer> TrailerOf(const FileTail& tail);

}  // namespace kolvare
