// Detection and reading. Both open, measure and read the file on every call; nothing is cached,
// since the file may change between two passes of the browser.
#include "trailer/trailer_store.h"

#include <algorithm>
#include <array>

#include "trailer/new_record.h"
#include "trailer/read_trailer.h"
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
  const std::optional<Trailer> trailer = ReadTrailer(files_, path);
  if (!trailer) return;
  record = trailer->record;
  std::copy(trailer->lines.begin(), trailer->lines.end(), comments.lines.begin());
  blockComments_ = trailer->layout.blockStart ? record.comments : 0;
}

void TrailerStore::StartNewRecord(const std::string& path, const Clock& clock) {
  File file;
  std::optional<std::uint64_t> length;
  if (files_.OpenExisting(file, path) == 0) {
    length = files_.FileLength(file);
    files_.CloseFile(file);
  }
  kolvare::StartNewRecord(record, clock, length);
}

int TrailerStore::CommentLinesInUse() const {
  if (record.comments == 0 || record.comments != blockComments_) return 0;
  return std::min<int>(record.comments, kCommentStoreLines);
}

}  // namespace kolvare
