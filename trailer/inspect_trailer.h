// A file's trailer as the commands for scripts report it: by the rules of ReadTrailer (record,
// block, layout), but through an open for reading only, so read-only files show their record, a
// file that cannot be read says why, and every line of a block is read, up to 255.
#pragma once

#include <optional>
#include <string>

#include "platform/dos/files.h"
#include "trailer/read_trailer.h"

namespace kolvare {

struct TrailerInspection {
  int openCode = 0;                // the DOS code of a failed open; 0 when the file was read
  std::optional<Trailer> trailer;  // none when the file has no record
};

// A failure after the open goes to the run-time stop, as for every trailer operation.
TrailerInspection InspectTrailer(FileSystem& files, const std::string& path);

}  // namespace kolvare
