// The new tail is composed from the tail the screen read, as the editor's write composes it; the
// content in front of the trailer is never read again nor written. A put-back needs the content
// to end where it ended before, so the bytes it writes are the trailer that content had.
#include "trailer/shown_rewrite.h"

#include "platform/dos/deferred_signals.h"
#include "platform/dos/directory_tree.h"
#include "trailer/examine_trailer.h"
#include "trailer/new_tail.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

std::optional<ShownTrailer> ReadShownTrailer(FileSystem& files, const std::string& path) {
  if (KindOfPath(path) != PathKind::RegularFile) return std::nullopt;
  File file;
  if (files.OpenForReading(file, path) != 0) return std::nullopt;
  ShownTrailer shown{ReadTail(files, file, file.OpenedAs()), files.RefusesWriting(file), {}};
  files.CloseFile(file);
  shown.trailer = TrailerOf(shown.tail);
  if (shown.trailer) shown.trailer->lines = EveryCommentLine(shown.tail, *shown.trailer);
  return shown;
}

ShownChange RewriteShownTrailer(FileSystem& files, const std::string& path, const FileTail& shown,
                                const SauceRecord& record, std::span<const CommentLine> lines) {
  const DeferredSignals held;
  File file;
  if (const ShownChange ready = OpenAsShown(files, path, shown, file); ready != ShownChange::Made)
    return ready;
  const TrailerLayout layout = LayoutOf(shown);
  const std::span<const std::uint8_t> lineBytes(reinterpret_cast<const std::uint8_t*>(lines.data()),
                                                lines.size() * kCommentLineBytes);
  ReplaceTail(files, file, shown, layout, ComposeTail(record, lineBytes, shown, layout.keptLength));
  files.CloseFile(file);
  return ShownChange::Made;
}

KeptTrailer TrailerBytes(const FileTail& tail) {
  const TrailerLayout layout = LayoutOf(tail);
  const std::span<const std::uint8_t> bytes =
      tail.At(layout.keptLength, layout.trailerEnd - layout.keptLength);
  return {layout.keptLength, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

ShownChange PutBackTrailer(FileSystem& files, const std::string& path, const FileTail& shown,
                           const KeptTrailer& old) {
  const DeferredSignals held;
  const TrailerLayout layout = LayoutOf(shown);
  if (layout.keptLength != old.keptLength) return ShownChange::FileNotAsShown;
  File file;
  if (const ShownChange ready = OpenAsShown(files, path, shown, file); ready != ShownChange::Made)
    return ready;
  ReplaceTail(files, file, shown, layout, NewTail{old.bytes, old.bytes.size()});
  files.CloseFile(file);
  return ShownChange::Made;
}

}  // namespace kolvare
