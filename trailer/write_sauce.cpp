// Writing. The new tail (marker, block, record) is composed in memory from the working record and
// the tail the display read, then put in place of the old one, or appended to a file that had
// none; the content in front of it is never read again nor written.
#include <optional>
#include <vector>

#include "platform/dos/deferred_signals.h"
#include "trailer/read_trailer.h"
#include "trailer/shown_file.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_layout.h"
#include "trailer/trailer_store.h"

namespace kolvare {
namespace {

void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + count);
}

// A record that declares lines but owns none is written without a block. Adding the marker moves
// the place where its block would begin one byte on; should the kept bytes spell "COMNT" there,
// the rewritten file would give those bytes to the record as comment lines, and a later removal
// would take them away. The marker is left out then, so the file reads back as it was written.
bool MarkerWouldMakeABlock(const TrailerStore& store, const FileTail& shown,
                           std::uint64_t keptLength) {
  if (store.record.comments == 0 || store.CommentLinesInUse() > 0) return false;
  return CommentBlockInFront(shown, keptLength + 1, store.record.comments).has_value();
}

// The block of the lines in use. Lines in use mean the shown file has the block; a record of more
// than 100 lines takes its lines from 101 on out of that block.
void AppendCommentBlock(std::vector<std::uint8_t>& bytes, const TrailerStore& store,
                        const FileTail& shown, const std::optional<Trailer>& old) {
  const int lines = store.CommentLinesInUse();
  if (lines == 0) return;
  Append(bytes, kCommentId.data(), kCommentId.size());
  Append(bytes, store.comments.lines.data(), lines * kCommentLineBytes);
  const int declared = store.record.comments;
  if (declared > kCommentStoreLines) {
    const std::uint64_t rest =
        *old->layout.blockStart + kCommentId.size() + kCommentStoreLines * kCommentLineBytes;
    const auto fileLines = shown.At(rest, (declared - kCommentStoreLines) * kCommentLineBytes);
    bytes.insert(bytes.end(), fileLines.begin(), fileLines.end());
  }
}

NewTail ComposeTail(const TrailerStore& store, const FileTail& shown,
                    const std::optional<Trailer>& old, std::uint64_t keptLength) {
  NewTail tail;
  const bool addMarker =
      !EndsInMarker(shown, keptLength) && !MarkerWouldMakeABlock(store, shown, keptLength);
  if (addMarker) tail.bytes.push_back(kEndOfFileMarker);
  AppendCommentBlock(tail.bytes, store, shown, old);
  Append(tail.bytes, &store.record, sizeof store.record);
  tail.trailerBytes = tail.bytes.size() - (addMarker ? 1 : 0);
  return tail;
}

}  // namespace

void TrailerStore::WriteSauce(const std::string& path) {
  const DeferredSignals held;
  if (!shown_) return;
  File file;
  if (!OpenAsShown(files_, path, *shown_, file)) return;
  const std::optional<Trailer> old = TrailerOf(*shown_);
  const std::uint64_t keptLength = old ? old->layout.keptLength : shown_->Length();
  ReplaceTail(files_, file, *shown_, keptLength, ComposeTail(*this, *shown_, old, keptLength));
  files_.CloseFile(file);
}

}  // namespace kolvare
