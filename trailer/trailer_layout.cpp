// Positions are unsigned: a block that would begin before the start of the file is tested by
// comparing sizes first, never by a subtraction that could wrap.
#include "trailer/trailer_layout.h"

#include <algorithm>
#include <array>

#include "trailer/sauce_record.h"

namespace kolvare {

std::optional<std::uint64_t> CommentBlockInFront(FileSystem& files, File& file,
                                                 std::uint64_t recordStart, std::uint8_t comments) {
  if (comments == 0) return std::nullopt;
  const std::uint64_t blockBytes = kCommentId.size() + kCommentLineBytes * comments;
  if (recordStart < blockBytes) return std::nullopt;
  const std::uint64_t start = recordStart - blockBytes;
  std::array<char, kCommentId.size()> id;
  files.SeekTo(file, start);
  files.ReadBytes(file, id.data(), id.size());
  if (!std::equal(id.begin(), id.end(), kCommentId.begin())) return std::nullopt;
  return start;
}

TrailerLayout LocateTrailer(FileSystem& files, File& file, std::uint64_t size,
                            std::uint8_t comments) {
  const std::uint64_t recordStart = size - kRecordBytes;
  const std::optional<std::uint64_t> block =
      CommentBlockInFront(files, file, recordStart, comments);
  return {block.value_or(recordStart), block};
}

}  // namespace kolvare
