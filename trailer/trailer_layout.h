// Where a file's trailer begins: the one rule that reading, removal and writing share, so the
// lines loaded, the bytes removed and the bytes kept always agree. The comment block counts only
// when the record declares lines and "COMNT" stands exactly where they would begin.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos/files.h"

namespace kolvare {

inline constexpr std::uint64_t kRecordBytes = 128;
inline constexpr std::string_view kSauceId = "SAUCE";
inline constexpr std::string_view kCommentId = "COMNT";

struct TrailerLayout {
  std::uint64_t keptLength;                 // the bytes in front of the block, or of the record
  std::optional<std::uint64_t> blockStart;  // where "COMNT" stands, when the block is present
};

// Where the block of a record declaring `comments` lines would begin if the record began at
// `recordStart`, when "COMNT" stands there; none when it does not or would begin before the file.
// When found, the file position is left just after its "COMNT".
std::optional<std::uint64_t> CommentBlockInFront(FileSystem& files, File& file,
                                                 std::uint64_t recordStart, std::uint8_t comments);

// For a file of `size` bytes (at least 128) whose record declares `comments` lines.
TrailerLayout LocateTrailer(FileSystem& files, File& file, std::uint64_t size,
                            std::uint8_t comments);

}  // namespace kolvare
