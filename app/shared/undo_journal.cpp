// An undo writes the file too, so the change before it on the same file would never find the file
// as it left it: the tail the undo left takes the place of that change's own, but only when the
// undone change was made on exactly that tail. Another program's write in between stays in the
// way of every older undo of that file.
#include "app/shared/undo_journal.h"

#include <algorithm>

#include "app/shared/pack_change.h"

namespace kolvare {

void UndoJournal::Record(const std::string& path, const FileTail& before,
                         const ChangeOutcome& outcome) {
  if (outcome.result != ChangeResult::Changed || !outcome.left) return;
  changes_.push_back({path, before, *outcome.left});
  if (changes_.size() > kUndoDepth) changes_.pop_front();
}

std::optional<std::string> UndoJournal::NewestPath() const {
  if (changes_.empty()) return std::nullopt;
  return changes_.back().path;
}

void UndoJournal::Chain(const Change& undone, const FileTail& now) {
  const auto earlier = std::find_if(changes_.rbegin(), changes_.rend(), [&](const Change& change) {
    return change.path == undone.path;
  });
  if (earlier != changes_.rend() && earlier->after == undone.before) earlier->after = now;
}

ChangeOutcome UndoJournal::UndoLast(FileSystem& files, const Clock& clock) {
  if (changes_.empty()) return {ChangeResult::NothingToChange};
  const Change change = std::move(changes_.back());
  changes_.pop_back();
  const ChangeOutcome outcome =
      ChangeShownTrailer(files, change.path, RestoreOf(change.before), clock, &change.after);
  if (outcome.result == ChangeResult::Changed) Chain(change, *outcome.left);
  // The file is as left: the undo may be tried again.
  if (outcome.result == ChangeResult::Locked || outcome.result == ChangeResult::NotWritten)
    changes_.push_back(change);
  return outcome;
}

}  // namespace kolvare
