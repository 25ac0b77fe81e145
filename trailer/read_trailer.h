// A file's trailer as a value: the record, its comment lines and where the trailer begins, taken
// from a tail already read, with no state kept between calls, so a caller may read any number of
// files in any order. The rules are the ones the browser shows and every change writes by:
// - A file has a record when it is longer than 128 bytes and its last 128 begin with "SAUCE"; a
//   file of 128 bytes or less has none, whatever it holds.
// - The comment block counts only when Comments is above 0 and "COMNT" stands exactly
//   5 + 64 x Comments bytes in front of the record. Then all its lines are read, up to 255.
//   Otherwise no lines are read, and the record's Comments byte is left as it stands (it then
//   owns no lines).
// - A file a kill left in the stage of a shorter write (tail_stage.h) has the trailer it is to be
//   cut to, with the art in front of the stage's first copy.
// Reading a file by its path, through an open for reading only: examine_trailer.h.
#pragma once

#include <optional>
#include <vector>

#include "sauce/sauce_record.h"
#include "trailer/file_tail.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

struct Trailer {
  SauceRecord record;
  std::vector<CommentLine> lines;  // every line of the block; empty when the record owns none
  TrailerLayout layout;
};

// None when the tail has no record.
std::optional<Trailer> TrailerOf(const FileTail& tail);

}  // namespace kolvare
