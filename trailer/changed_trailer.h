// The trailer a change makes of a file's trailer, composed without touching the file: the engine
// writes what this gives, and a dry run shows it. A file without a record gets a new one as the
// editor starts it, with Title, Author and Group blank, since a script has no record shown last
// whose texts could carry over.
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

// `old` holds every line of its block (EveryCommentLine); `fileLength` is the file's length.
ChangedTrailer ChangeOf(const std::optional<Trailer>& old, std::uint64_t fileLength,
                        const TrailerChange& change, const Clock& clock);

}  // namespace kolvare
