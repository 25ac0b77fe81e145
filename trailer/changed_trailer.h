// The trailer a change makes of a file's trailer, composed without touching the file: the engine
// writes what this gives, and a dry run shows it. A file without a record gets a new one (the
// change's maker's, else new_record.h's) with Title, Author and Group blank unless the change sets
// them: what a text carries over from an earlier record is the caller's to say, as the browser's
// editor does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/clock.h"
#include "trailer/read_trailer.h"
#include "trailer/trailer_change.h"

namespace kolvare {

struct ChangedTrailer {
  SauceRecord record;
  std::vector<CommentLine> lines;
  std::string problem;  // a field the type does not have; the record is then not to be written
};

// `old` is the file's trailer (TrailerOf), `fileLength` the file's length.
ChangedTrailer ChangeOf(const std::optional<Trailer>& old, std::uint64_t fileLength,
                        const TrailerChange& change, const Clock& clock);

}  // namespace kolvare
