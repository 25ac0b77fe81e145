// The text form of --list: one line per file, fields separated by tabs. A file without a record
// reads "PATH<tab>-"; one with a record "PATH<tab>Title<tab>Author<tab>Group<tab>Date<tab>N", N
// being the comment lines it owns. No control byte of a name or a field reaches the line raw, so
// neither a tab nor a newline nor an escape sequence can come out of a file.
#pragma once

#include <optional>
#include <string>

#include "trailer/read_trailer.h"

namespace kolvare {

// The line, ending in "\n".
std::string TrailerLine(const std::string& path, const std::optional<Trailer>& trailer);

}  // namespace kolvare
