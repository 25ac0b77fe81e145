// Positions are unsigned: a block that would begin before the start of the file is tested by
// comparing sizes first, never by a subtraction that could wrap.
#include "trailer/trailer_layout.h"

#include <algorithm>
#include <array>

#include "trailer/sauce_record.h"

namespace kolvare {

TrailerLayout LocateTrailer(FileSystem& files, File& file, std::uint64_t size,
                            std::uint8_t comments) {
  const TrailerLayout recordOnly{size - kRecordBytes, std::nullopt};
  if (comments == 0) return recordOnly;
  const std::uint64_t blockBytes = kCommentId.size() + kCommentLineBytes * comments;
  if (size - kRecordBytes < blockBytes) return recordOnly;
  const std::uint64_t start = size - kRecordBytes - blockBytes;
  std::array<char, kCommentId.size()> id;
  files.SeekTo(file, start);
  files.ReadBytes(file, id.data(), id.size());
  if (!std::equal(id.begin(), id.end(), kCommentId.begin())) return recordOnly;
  return {start, start};
}

}  // namespace kolvare
