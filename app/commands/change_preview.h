// What a dry run prints for one file: a line "PATH: MEMBER: OLD -> NEW" for each member of the
// --list --json form that the change would give another value, the values as JSON ("-" where the
// file has no record), or "PATH: no change". Removal is the one line "PATH: sauce: true -> false".
#pragma once

#include <optional>
#include <string>

#include "trailer/read_trailer.h"

namespace kolvare {

std::string ChangePreview(const std::string& path, const std::optional<Trailer>& before,
                          const std::optional<Trailer>& after);

}  // namespace kolvare
