// Detection and reading. The file is opened, read and closed on every display; nothing but the
// tail just read is kept, since the file may change between two passes of the browser.
#include "trailer/trailer_store.h"

#include <algorithm>

#include "platform/dos/directory_tree.h"
#include "trailer/new_record.h"
#include "trailer/read_trailer.h"

namespace kolvare {

static_assert(sizeof(CommentStore) == kCommentStoreLines * kCommentLineBytes);

bool TrailerStore::ReadSauce(const std::string& path) {
  shown_.reset();
  readOnly_ = false;
  blockComments_ = 0;
  // The scan saw a regular file here, but maybe long ago: a device or FIFO put under the name
  // since is never opened.
  if (KindOfPath(path) != PathKind::RegularFile) return false;
  File file;
  if (files_.OpenForReading(file, path) != 0) return false;
  readOnly_ = files_.RefusesWriting(file);
  shown_ = ReadTail(files_, file, file.OpenedAs());
  files_.CloseFile(file);
  const std::optional<Trailer> trailer = TrailerOf(*shown_);
  if (!trailer) return false;
  record = trailer->record;
  std::copy(trailer->lines.begin(), trailer->lines.end(), comments.lines.begin());
  if (trailer->layout.blockStart) blockComments_ = record.comments;
  return true;
}

bool TrailerStore::ShownFileHasRecord() const {
  return shown_ && HasRecord(*shown_);
}

void TrailerStore::StartNewRecord(const Clock& clock) {
  std::optional<std::uint64_t> length;
  if (shown_) length = shown_->Length();
  kolvare::StartNewRecord(record, clock, length);
}

int TrailerStore::CommentLinesInUse() const {
  if (record.comments == 0 || record.comments != blockComments_) return 0;
  return std::min<int>(record.comments, kCommentStoreLines);
}

}  // namespace kolvare
