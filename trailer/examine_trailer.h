// A file's trailer read by its path, by the rules of TrailerOf, through an open for reading only,
// so a read-only file shows its record and a file that cannot be read says why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/read_trailer.h"

namespace kolvare {

struct TrailerExamination {
  int openCode = 0;                // the DOS code of a failed open; 0 when the file was read
  std::uint64_t length = 0;        // the file's length when read
  std::optional<Trailer> trailer;  // none when the file has no record
};

// One open and one read of the file's tail; a failure after the open (the file shrank while it
// was read) goes to the run-time stop, as for every trailer operation.
TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path);
// The same on a file the caller has open and goes on reading; it stays open.
TrailerExamination ExamineTrailer(FileSystem& files, File& file);

struct TailExamination {
  int openCode = 0;  // as above
  FileTail tail;     // what the trailer was read from, for a caller that writes only to it
};
TailExamination ExamineTail(FileSystem& files, const std::string& path);

}  // namespace kolvare
