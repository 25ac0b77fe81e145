// A change whose file cannot be read back afterwards is not kept: with no record of what it left,
// an undo could not tell the change's result from another program's.
#include "app/undo_journal.h"

namespace kolvare {

void UndoJournal::Record(FileSystem& files, const std::string& path, const FileTail& before) {
  const std::optional<ShownTrailer> after = ReadShownTrailer(files, path);
  if (!after) return;
  changes_.push_back({path, TrailerBytes(before), after->tail});
  if (changes_.size() > kUndoDepth) changes_.pop_front();
}

std::optional<std::string> UndoJournal::NewestPath() const {
  if (changes_.empty()) return std::nullopt;
  return changes_.back().path;
}

UndoOutcome UndoJournal::UndoLast(FileSystem& files) {
  if (changes_.empty()) return UndoOutcome::NothingToUndo;
  const Change change = std::move(changes_.back());
  changes_.pop_back();
  switch (PutBackTrailer(files, change.path, change.after, change.before)) {
    case ShownChange::Made:
      return UndoOutcome::Undone;
    case ShownChange::HeldByAnotherProgram:
      changes_.push_back(change);  // the file is as left: the undo may be tried again
      return UndoOutcome::HeldByAnotherProgram;
    case ShownChange::FileReadOnly:
      return UndoOutcome::FileReadOnly;
    case ShownChange::NothingToChange:
    case ShownChange::FileNotAsShown:
      break;
  }
  return UndoOutcome::FileNotAsLeft;
}

}  // namespace kolvare
