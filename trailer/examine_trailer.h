// A file's trailer read by its path, by the rules of TrailerOf, through an open for reading only
// and one read of its tail: the one way the browser's display, its full screens and the commands
// for scripts read a file, so a read-only file shows its record, a file that cannot be read says
// why, and what a screen shows and what its change then expects are the same bytes.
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
  FileTail tail;                   // as read: what a change of the file as examined expects
  std::optional<Trailer> trailer;  // none when the file has no record
  bool readOnly = false;           // the file refuses writing; asked for by a display only

  std::uint64_t Length() const { return tail.Length(); }
};

// What a display asks beyond a script: it opens no device or FIFO put under the name since the
// scan saw a file there (a script checks its operands as they are named), and it shows whether
// the file refuses writing (a script learns that when it writes).
enum class Examiner { Script, Display };

// One open and one read of the file's tail; a failure after the open (the file shrank while it
// was read) goes to the run-time stop, as for every trailer operation.
TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path,
                                  Examiner examiner = Examiner::Script);
// The same on a file the caller has open and goes on reading; it stays open.
TrailerExamination ExamineTrailer(FileSystem& files, File& file);

}  // namespace kolvare
