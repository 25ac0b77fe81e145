// Detection and reading. Both open, measure and read the file on every call; nothing is cached,
// since the file may change between two passes of the browser.
#include "trailer/trailer_store.h"

#include <algorithm>
#include <array>

#include "trailer/trailer_layout.h"

namespace kolvare {

static_assert(sizeof(CommentStore) == kCommentStoreLines * kCommentLineBytes);

bool TrailerStore::HasSauce(const std::string& path) {
  File file;
  if (files_.OpenExisting(file, path) != 0) return false;
  std::array<std::uint8_t, kRecordBytes> last{};
  const std::uint64_t size = files_.FileLength(file);
  const bool longEnough = size > kRecordBytes;
  if (longEnough) {
    files_.SeekTo(file, size - kRecordBytes);
    files_.ReadBytes(file, last.data(), last.size());
  }
  files_.CloseFile(file);
  return longEnough && std::equal(kSauceId.begin(), kSauceId.end(), last.begin());
}

void TrailerStore::ReadSauce(const std::string& path) {
  File file;
  if (files_.OpenExisting(file, path) != 0) return;
  const std::uint64_t size = files_.FileLength(file);
  if (size > kRecordBytes) {
    files_.SeekTo(file, size - kRecordBytes);
    files_.ReadBytes(file, &record, sizeof record);
    blockComments_ = 0;
    if (LocateTrailer(files_, file, size, record.comments).blockStart) {
      const int lines = std::min<int>(record.comments, kCommentStoreLines);
      files_.ReadBytes(file, comments.lines.data(), lines * kCommentLineBytes);
      blockComments_ = record.comments;
    }
  }
  files_.CloseFile(file);
}

int TrailerStore::CommentLinesInUse() const {
  if (record.comments == 0 || record.comments != blockComments_) return 0;
  return std::min<int>(record.comments, kCommentStoreLines);
}

}  // namespace kolvare
