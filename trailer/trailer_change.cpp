// The new tail is composed as the editor's write composes it: the 1Ah marker when the kept content
// does not end in one, the block of the lines the record owns, the record. The file is read under
// the lock on the descriptor that then writes, so what is composed from is what is replaced.
#include "trailer/trailer_change.h"

#include "platform/dos/deferred_signals.h"
#include "trailer/changed_trailer.h"
#include "trailer/examine_trailer.h"
#include "trailer/file_tail.h"
#include "trailer/new_tail.h"
#include "trailer/read_trailer.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

struct LockedFile {
  File file;
  FileTail tail;
};

// Opens, locks and reads the file; the outcome when that fails.
std::optional<ChangeOutcome> OpenLocked(FileSystem& files, const std::string& path,
                                        LockedFile& locked) {
  if (const int code = files.OpenExisting(locked.file, path); code != 0) {
    return ChangeOutcome{ChangeResult::NotOpened, code};
  }
  if (!files.LockExclusive(locked.file)) return ChangeOutcome{ChangeResult::Locked};
  locked.tail = ReadTail(files, locked.file, files.Identify(locked.file));
  return std::nullopt;
}

}  // namespace

ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerChange& change,
                            const Clock& clock) {
  const DeferredSignals held;
  LockedFile locked;
  if (const std::optional<ChangeOutcome> refused = OpenLocked(files, path, locked)) return *refused;
  std::optional<Trailer> old = TrailerOf(locked.tail);
  if (old) old->lines = EveryCommentLine(locked.tail, *old);
  const ChangedTrailer changed = ChangeOf(old, locked.tail.Length(), change, clock);
  if (!changed.problem.empty()) {
    files.CloseFile(locked.file);
    return {ChangeResult::DoesNotFit, 0, changed.problem};
  }
  const SauceRecord& record = changed.record;
  const std::vector<CommentLine>& lines = changed.lines;
  const TrailerLayout layout = LayoutOf(locked.tail);
  const std::span<const std::uint8_t> lineBytes(reinterpret_cast<const std::uint8_t*>(lines.data()),
                                                lines.size() * kCommentLineBytes);
  ReplaceTail(files, locked.file, locked.tail, layout,
              ComposeTail(record, lineBytes, locked.tail, layout.keptLength));
  files.CloseFile(locked.file);
  return {ChangeResult::Changed};
}

ChangeOutcome RemoveTrailer(FileSystem& files, const std::string& path) {
  const DeferredSignals held;
  LockedFile locked;
  if (const std::optional<ChangeOutcome> refused = OpenLocked(files, path, locked)) return *refused;
  const std::optional<Trailer> old = TrailerOf(locked.tail);
  if (!old) return {ChangeResult::NothingToRemove};
  ReplaceTail(files, locked.file, locked.tail, old->layout, {});
  files.CloseFile(locked.file);
  return {ChangeResult::Changed};
}

RepairOutcome RepairTrailer(FileSystem& files, const std::string& path,
                            const Cp437Encoder& encode) {
  const DeferredSignals held;
  LockedFile locked;
  RepairOutcome outcome{{ChangeResult::Changed}, {}};
  if (const std::optional<ChangeOutcome> refused = OpenLocked(files, path, locked)) {
    outcome.change = *refused;
    return outcome;
  }
  outcome.diagnosis = DiagnoseTrailer(files, locked.file, locked.tail, encode);
  if (const std::optional<TailRepair>& repair = outcome.diagnosis.repair) {
    // A repair may move where the trailer begins; a stage is still cut away first.
    const TrailerLayout layout{repair->keptLength, std::nullopt, LayoutOf(locked.tail).trailerEnd};
    ReplaceTail(files, locked.file, locked.tail, layout, repair->tail);
  }
  files.CloseFile(locked.file);
  return outcome;
}

}  // namespace kolvare
