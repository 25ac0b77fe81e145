// Writing. A file that has a trailer gets its new one composed in a copy (kept content, marker,
// block, record) that replaces it in one rename, so a failure leaves the old trailer in place; a
// file without one is appended to in place, and a failed append is cut back before the stop.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/dos/deferred_signals.h"
#include "platform/dos/replacement.h"
#include "trailer/temp_name.h"
#include "trailer/trailer_layout.h"
#include "trailer/trailer_store.h"

namespace kolvare {
namespace {

// Whether the first `length` bytes of the file end in 1Ah; empty content does not.
bool EndsInMarker(FileSystem& files, File& file, std::uint64_t length) {
  if (length == 0) return false;
  files.SeekTo(file, length - 1);
  return files.ReadByte(file) == kEndOfFileMarker;
}

// The block of the lines in use. A record of more than 100 lines takes its lines from 101 on out
// of the block of the file being replaced, found at `oldBlockStart` in `oldFile`.
void WriteCommentBlock(FileSystem& files, const TrailerStore& store, File& to, File* oldFile,
                       std::optional<std::uint64_t> oldBlockStart) {
  const int lines = store.CommentLinesInUse();
  const int declared = store.record.comments;
  if (lines == 0) return;
  const bool restInOldBlock = declared > kCommentStoreLines;
  if (restInOldBlock && !oldBlockStart) return;  // those lines exist nowhere: the record owns none
  files.WriteBytes(to, kCommentId.data(), kCommentId.size());
  files.WriteBytes(to, store.comments.lines.data(), lines * kCommentLineBytes);
  if (restInOldBlock) {
    files.SeekTo(*oldFile,
                 *oldBlockStart + kCommentId.size() + kCommentStoreLines * kCommentLineBytes);
    files.CopyBytes(*oldFile, to, (declared - kCommentStoreLines) * kCommentLineBytes);
  }
}

// A record that declares lines but owns none is written without a block. Adding the marker moves
// the place where its block would begin one byte on; should the kept bytes spell "COMNT" there,
// the rewritten file would give those bytes to the record as comment lines, and a later removal
// would take them away. The marker is left out then, so the file reads back as it was written.
bool MarkerWouldMakeABlock(FileSystem& files, const TrailerStore& store, File& original,
                           std::uint64_t keptLength) {
  if (store.record.comments == 0 || store.CommentLinesInUse() > 0) return false;
  return CommentBlockInFront(files, original, keptLength + 1, store.record.comments).has_value();
}

void ReplaceTrailer(FileSystem& files, const TrailerStore& store, File& original) {
  const std::uint64_t size = files.FileLength(original);
  const TrailerLayout layout = LocateTrailer(files, original, size, store.record.comments);
  const bool addMarker = !EndsInMarker(files, original, layout.keptLength) &&
                         !MarkerWouldMakeABlock(files, store, original, layout.keptLength);
  Replacement replacement(files, original, TempName);
  File& copy = replacement.Copy();
  files.SeekTo(original, 0);
  files.CopyBytes(original, copy, layout.keptLength);
  if (addMarker) files.WriteByte(copy, kEndOfFileMarker);
  WriteCommentBlock(files, store, copy, &original, layout.blockStart);
  files.WriteBytes(copy, &store.record, sizeof store.record);
  files.CloseFile(original);
  replacement.PutInPlace();
}

void AppendTrailer(FileSystem& files, const TrailerStore& store, File& file) {
  const std::uint64_t size = files.FileLength(file);
  const auto cutBack = files.UndoOnFailure([&files, &file, size] { files.CutBack(file, size); });
  const bool addMarker = !EndsInMarker(files, file, size);
  files.SeekTo(file, size);
  if (addMarker) files.WriteByte(file, kEndOfFileMarker);
  WriteCommentBlock(files, store, file, nullptr, std::nullopt);
  files.WriteBytes(file, &store.record, sizeof store.record);
  // Late write errors surface here, while the append can still be cut back.
  files.FlushToDisk(file);
  files.CloseFile(file);
}

}  // namespace

void TrailerStore::WriteSauce(const std::string& path) {
  const DeferredSignals held;
  File file;
  if (files_.OpenExisting(file, path) != 0) return;
  // Closed before the test, which opens the file itself; opened again without a test.
  files_.CloseFile(file);
  const bool replacing = HasSauce(path);
  files_.ReopenExisting(file, path);
  if (replacing) {
    ReplaceTrailer(files_, *this, file);
  } else {
    AppendTrailer(files_, *this, file);
  }
}

}  // namespace kolvare
