// Writing. The new tail (marker, block, record) is composed in memory from the working record and
// the tail the display read, then put in place of the old one, or appended to a file that had
// none; the content in front of it is never read again nor written.
#include <optional>
#include <vector>

#include "platform/dos/deferred_signals.h"
#include "trailer/new_tail.h"
#include "trailer/read_trailer.h"
#include "trailer/shown_file.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_layout.h"
#include "trailer/trailer_store.h"

namespace kolvare {
namespace {

// The lines in use, as they go into the block. Lines in use mean the shown file has the block; a
// record of more than 100 lines takes its lines from 101 on out of that block.
std::vector<std::uint8_t> BlockLines(const TrailerStore& store, const FileTail& shown,
                                     const std::optional<Trailer>& old) {
  const int lines = store.CommentLinesInUse();
  const auto* first = reinterpret_cast<const std::uint8_t*>(store.comments.lines.data());
  std::vector<std::uint8_t> bytes(first, first + lines * kCommentLineBytes);
  const int declared = store.record.comments;
  if (lines > 0 && declared > kCommentStoreLines) {
    const std::uint64_t rest =
        *old->layout.blockStart + kCommentId.size() + kCommentStoreLines * kCommentLineBytes;
    const auto fileLines = shown.At(rest, (declared - kCommentStoreLines) * kCommentLineBytes);
    bytes.insert(bytes.end(), fileLines.begin(), fileLines.end());
  }
  return bytes;
}

}  // namespace

ShownChange TrailerStore::WriteSauce(const std::string& path) {
  const DeferredSignals held;
  if (readOnly_) return ShownChange::FileReadOnly;
  if (!shown_) return ShownChange::NothingToChange;
  File file;
  if (const ShownChange ready = OpenAsShown(files_, path, *shown_, file);
      ready != ShownChange::Made)
    return ready;
  const std::optional<Trailer> old = TrailerOf(*shown_);
  const TrailerLayout layout = LayoutOf(*shown_);
  ReplaceTail(files_, file, *shown_, layout,
              ComposeTail(record, BlockLines(*this, *shown_, old), *shown_, layout.keptLength));
  files_.CloseFile(file);
  return ShownChange::Made;
}

}  // namespace kolvare
