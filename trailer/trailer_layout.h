// Where a file's trailer begins and ends: the one rule that reading, removal and writing share, so
// the lines loaded, the bytes removed and the bytes kept always agree. The comment block counts
// only when the record declares lines and "COMNT" stands exactly where they would begin. A file
// that ends in a stage (tail_stage.h) has for its trailer the first copy, and for its content what
// stands in front of that, exactly as once the stage is cut; anything that fails a check of the
// stage is read as any other file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "trailer/file_tail.h"

namespace kolvare {

inline constexpr std::uint64_t kRecordBytes = 128;
inline constexpr std::string_view kSauceId = "SAUCE";
inline constexpr std::string_view kCommentId = "COMNT";

struct TrailerLayout {
  std::uint64_t keptLength;                 // the bytes in front of the block, or of the record
  std::optional<std::uint64_t> blockStart;  // where "COMNT" stands, when the block is present
  std::uint64_t trailerEnd;  // the file's length, or for a stage the length it is cut to

  bool operator==(const TrailerLayout&) const = default;
};

// Whether the file is longer than 128 bytes and its last 128 begin with "SAUCE".
bool HasRecord(const FileTail& tail);
// The last 128 bytes; call only when HasRecord.
SauceRecord RecordOf(const FileTail& tail);

// Where the block of a record declaring `comments` lines would begin if the record began at
// `recordStart` (at most one byte past the end of the file), when "COMNT" stands there; none when
// it does not or would begin before the file.
std::optional<std::uint64_t> CommentBlockInFront(const FileTail& tail, std::uint64_t recordStart,
                                                 std::uint8_t comments);

// For a tail with a record that declares `comments` lines.
TrailerLayout LocateTrailer(const FileTail& tail, std::uint8_t comments);
// For any tail: a tail without a record is all content.
TrailerLayout LayoutOf(const FileTail& tail);
// Whether the tail ends in a record whose trailer has a stage's magic in front of it: only then
// may it be a stage, and it must hold kLongestTailBytes to be judged.
bool MayEndInStage(const FileTail& tail);

// Whether the first `length` bytes of the file end in 1Ah; empty content does not. `length` is at
// most the tail's length and at least where its longest trailer would begin.
bool EndsInMarker(const FileTail& tail, std::uint64_t length);

}  // namespace kolvare
