// A file's trailer as the commands for scripts report it: by the rules of TrailerOf (record,
// block, layout), but through an open for reading only, so read-only files show their record, a
// file that cannot be read says why, and every line of a block is read, up to 255.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/read_trailer.h"

namespace kolvare {

struct TrailerExamination {
  int openCode = 0;                // the DOS code of a failed open; 0 when the file was read
  std::uint64_t length = 0;        // the file's length when read
  std::optional<Trailer> trailer;  // none when the file has no record
};

// A failure after the open goes to the run-time stop, as for every trailer operation.
TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path);

// All the lines of the block `trailer` has in `tail`: Comments of them, or none without a block.
std::vector<CommentLine> EveryCommentLine(const FileTail& tail, const Trailer& trailer);

}  // namespace kolvare
