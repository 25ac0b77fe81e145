// A change whose file cannot be read back afterwards is not kept: with no record of what it left,
// an undo could not tell the change's result from another program's.
#include "app/undo_journal.h"

namespace kolvare {

void UndoJournal::Record(FileSystem& files, const std::string& path, const FileTail& before) {
  const std::optional<ShownTrailer> after = ReadShownTrailer(files, path);
  if (!after) return;
  changes_.push_back({path, RestoreOf(before), after->tail});
  if (changes_.size() > kUndoDepth) changes_.pop_front();
}

std::optional<std::string> UndoJournal::NewestPath() const {
  if (changes_.empty()) return std::nullopt;
  return changes_.back().path;
}

UndoOutcome UndoJournal::UndoLast(FileSystem& files, const Clock& clock) {
  if (changes_.empty()) return UndoOutcome::NothingToUndo;
  const Change change = std::move(changes_.back());
  changes_.pop_back();
  switch (ChangeTrailer(files, change.path, change.before, clock, &change.after).result) {
    case ChangeResult::Changed:
      return UndoOutcome::Undone;
    case ChangeResult::Locked:
      changes_.push_back(change);  // the file is as left: the undo may be tried again
      return UndoOutcome::HeldByAnotherProgram;
    case ChangeResult::ReadOnly:
      return UndoOutcome::FileReadOnly;
    case ChangeResult::NothingToChange:
    case ChangeResult::NotAsExpected:
    case ChangeResult::NotOpened:
    case ChangeResult::DoesNotFit:
      break;
  }
  return UndoOutcome::FileNotAsLeft;
}

}  // namespace kolvare
