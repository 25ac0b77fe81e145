// The file is read under the lock on the descriptor that then writes, so what a change is composed
// from is what it replaces. The identity is taken after the lock: the file may have changed
// between the open and the moment the lock was granted. Tails are compared by their fingerprints,
// which cover the record bytes, every byte of the block and what lies in front of it. The new tail
// is composed by new_tail.h: the 1Ah marker when the kept content does not end in one, the block of
// the lines the record owns, the record.
#include "trailer/trailer_change.h"

#include <cassert>

#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_tree.h"
#include "platform/system/deferred_signals.h"
#include "trailer/changed_trailer.h"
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

// A refused open means read-only when the file still opens for reading, and, when a file was
// expected, only when the name still leads to it; looked at after a look that keeps devices and
// FIFOs unopened. A member of an archive that is never written says why in the archive's words.
ChangeOutcome RefusedOpen(FileSystem& files, const std::string& path, int code,
                          const TailFingerprint* expected) {
  const ChangeResult otherwise = expected ? ChangeResult::NotAsExpected : ChangeResult::NotOpened;
  if (KindOfPath(path) != PathKind::RegularFile) return {otherwise, code};
  // Nothing is written there, whatever the member holds now.
  if (std::string note = ReadOnlyNote(path); !note.empty())
    return {ChangeResult::ReadOnly, code, std::move(note)};
  File file;
  if (files.OpenForReading(file, path) != 0) return {otherwise, code};
  if (expected && file.OpenedAs() != expected->identity) return {ChangeResult::NotAsExpected, code};
  return {ChangeResult::ReadOnly, code};
}

// Opens and locks the file; the outcome when that fails.
std::optional<ChangeOutcome> OpenLocked(FileSystem& files, const std::string& path,
                                        const TailFingerprint* expected, File& file) {
  if (const int code = files.OpenExisting(file, path); code != 0)
    return RefusedOpen(files, path, code, expected);
  if (!files.LockExclusive(file)) return ChangeOutcome{ChangeResult::Locked};
  return std::nullopt;
}

// Reads the locked file's tail; false when it is not the one expected.
bool ReadAsExpected(FileSystem& files, const TailFingerprint* expected, LockedFile& locked) {
  const FileIdentity now = files.Identify(locked.file);
  if (expected && now != expected->identity) return false;
  locked.tail = ReadTail(files, locked.file, now);
  return !expected || FingerprintOf(locked.tail) == *expected;
}

std::span<const std::uint8_t> LineBytes(const std::vector<CommentLine>& lines) {
  return {reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size() * kCommentLineBytes};
}

ChangeOutcome Apply(FileSystem& files, LockedFile& locked, const TrailerEdit& edit,
                    const Clock& clock) {
  const std::optional<Trailer> old = TrailerOf(locked.tail);
  if (std::holds_alternative<TrailerRemoval>(edit)) {
    if (!old) return {ChangeResult::NothingToChange};
    ReplaceTail(files, locked.file, locked.tail, old->layout, {});
    return {ChangeResult::Changed};
  }
  if (const auto* restore = std::get_if<TrailerRestore>(&edit)) {
    // The file is as the change being undone left it, which wrote only from `keptLength` on: what
    // stands there now (a trailer, a marker and a trailer, or nothing) is that change's.
    const std::uint64_t length = locked.tail.Length();
    if (restore->keptLength > length || length - restore->keptLength > locked.tail.bytes.size())
      return {ChangeResult::NotAsExpected};
    ReplaceTail(files, locked.file, locked.tail, TrailerLayout{restore->keptLength, {}, length},
                NewTail{restore->bytes, restore->bytes.size()});
    return {ChangeResult::Changed};
  }
  const ChangedTrailer changed =
      ChangeOf(old, locked.tail.Length(), std::get<TrailerChange>(edit), clock);
  if (!changed.problem.empty()) return {ChangeResult::DoesNotFit, 0, changed.problem};
  const TrailerLayout layout = LayoutOf(locked.tail);
  ReplaceTail(
      files, locked.file, locked.tail, layout,
      ComposeTail(changed.record, LineBytes(changed.lines), locked.tail, layout.keptLength));
  return {ChangeResult::Changed};
}

// The one path of every change: open, lock, read and check the file, then `apply` to it, with the
// signals that end the program held back until the descriptor is closed.
template <typename Change>
ChangeOutcome OnLockedFile(FileSystem& files, const std::string& path,
                           const TailFingerprint* expected, Change apply) {
  const DeferredSignals held;
  LockedFile locked;
  if (std::optional<ChangeOutcome> refused = OpenLocked(files, path, expected, locked.file))
    return *refused;
  const ChangeOutcome outcome = ReadAsExpected(files, expected, locked)
                                    ? apply(locked)
                                    : ChangeOutcome{ChangeResult::NotAsExpected};
  files.CloseFile(locked.file);
  return outcome;
}

// `edit` applied to the locked file, and the tail it left read before the lock is let go, so an
// undo compares with Kolvare's own write and never with another program's after it.
auto ApplyAndRead(FileSystem& files, const TrailerEdit& edit, const Clock& clock) {
  return [&files, &edit, &clock](LockedFile& locked) {
    ChangeOutcome outcome = Apply(files, locked, edit, clock);
    if (outcome.result == ChangeResult::Changed)
      outcome.left = ReadTail(files, locked.file, files.Identify(locked.file));
    return outcome;
  };
}

}  // namespace

ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerEdit& edit,
                            const Clock& clock, const FileTail* expected) {
  assert(expected || !std::holds_alternative<TrailerRestore>(edit));
  if (!expected) return OnLockedFile(files, path, nullptr, ApplyAndRead(files, edit, clock));
  return ChangeTrailer(files, path, edit, clock, FingerprintOf(*expected));
}

ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerEdit& edit,
                            const Clock& clock, const TailFingerprint& expected) {
  return OnLockedFile(files, path, &expected, ApplyAndRead(files, edit, clock));
}

ChangeOutcome RefusalOfChange(FileSystem& files, const std::string& path) {
  File file;
  if (std::optional<ChangeOutcome> refused = OpenLocked(files, path, nullptr, file))
    return *refused;
  files.CloseFile(file);
  return {ChangeResult::Changed};
}

RepairOutcome RepairTrailer(FileSystem& files, const std::string& path, const ContentJudge& judge) {
  RepairOutcome outcome{{ChangeResult::Changed}, {}};
  outcome.change = OnLockedFile(files, path, nullptr, [&](LockedFile& locked) {
    outcome.diagnosis = DiagnoseTrailer(files, locked.file, locked.tail, judge);
    if (const std::optional<TailRepair>& repair = outcome.diagnosis.repair) {
      // A repair may move where the trailer begins; a stage is still cut away first.
      const TrailerLayout layout{repair->keptLength, std::nullopt,
                                 LayoutOf(locked.tail).trailerEnd};
      ReplaceTail(files, locked.file, locked.tail, layout, repair->tail);
    }
    return ChangeOutcome{ChangeResult::Changed};
  });
  return outcome;
}

TrailerRestore RestoreOf(const FileTail& tail) {
  const TrailerLayout layout = LayoutOf(tail);
  const std::span<const std::uint8_t> bytes =
      tail.At(layout.keptLength, layout.trailerEnd - layout.keptLength);
  return {layout.keptLength, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace kolvare
