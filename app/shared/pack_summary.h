// What the browser and F4 show of a file that is an archive: its count of members and its cover
// (FILE_ID.DIZ, else the archive's comment), read through the installed pack folders. Nothing for
// a file that is no archive, or when no pack folders are installed. The cover is only ever shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kolvare {

struct PackSummary {
  std::size_t members = 0;  // as the browser's scan of the pack counts them
  std::string cover;        // UTF-8 lines, "" for none
};

std::optional<PackSummary> SummaryOfPack(const std::string& path);

}  // namespace kolvare
