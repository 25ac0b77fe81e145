// The new tail is composed as the editor's write composes it: the 1Ah marker when the kept content
// does not end in one, the block of the lines the record owns, the record. The file is read under
// the lock on the descriptor that then writes, so what is composed from is what is replaced.
#include "trailer/trailer_change.h"

#include "platform/dos/deferred_signals.h"
#include "trailer/examine_trailer.h"
#include "trailer/file_tail.h"
#include "trailer/new_record.h"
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

SauceRecord NewRecord(const Clock& clock, std::uint64_t fileLength) {
  SauceRecord record;
  record.title.fill(' ');
  record.author.fill(' ');
  record.group.fill(' ');
  StartNewRecord(record, clock, fileLength);
  return record;
}

}  // namespace

ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerChange& change,
                            const Clock& clock) {
  const DeferredSignals held;
  LockedFile locked;
  if (const std::optional<ChangeOutcome> refused = OpenLocked(files, path, locked)) return *refused;
  const std::optional<Trailer> old = TrailerOf(locked.tail);
  SauceRecord record = old ? old->record : NewRecord(clock, locked.tail.Length());
  std::vector<CommentLine> lines =
      old ? EveryCommentLine(locked.tail, *old) : std::vector<CommentLine>{};
  if (change.title) record.title = *change.title;
  if (change.author) record.author = *change.author;
  if (change.group) record.group = *change.group;
  if (change.comments) {
    lines = *change.comments;
    record.comments = static_cast<std::uint8_t>(lines.size());
  }
  const std::uint64_t keptLength = old ? old->layout.keptLength : locked.tail.Length();
  const std::span<const std::uint8_t> lineBytes(reinterpret_cast<const std::uint8_t*>(lines.data()),
                                                lines.size() * kCommentLineBytes);
  ReplaceTail(files, locked.file, locked.tail, keptLength,
              ComposeTail(record, lineBytes, locked.tail, keptLength));
  files.CloseFile(locked.file);
  return {ChangeResult::Changed};
}

ChangeOutcome RemoveTrailer(FileSystem& files, const std::string& path) {
  const DeferredSignals held;
  LockedFile locked;
  if (const std::optional<ChangeOutcome> refused = OpenLocked(files, path, locked)) return *refused;
  const std::optional<Trailer> old = TrailerOf(locked.tail);
  if (!old) return {ChangeResult::NothingToRemove};
  ReplaceTail(files, locked.file, locked.tail, old->layout.keptLength, {});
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
  if (const std::optional<TailRepair>& repair = outcome.diagnosis.repair)
    ReplaceTail(files, locked.file, locked.tail, repair->keptLength, repair->tail);
  files.CloseFile(locked.file);
  return outcome;
}

}  // namespace kolvare
