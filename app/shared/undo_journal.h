// The changes this run made to files' trailers, newest last, each with the trailer the file had
// before and the tail the change left, so Alt-U can put the old trailer back only on a file that
// is still exactly as that change left it. The journal holds the last kUndoDepth changes; older
// ones are forgotten.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/trailer_change.h"

namespace kolvare {

inline constexpr std::size_t kUndoDepth = 100;

class UndoJournal {
 public:
  // A change was made to `path`, whose tail before it was `before`; `outcome` is what
  // ChangeTrailer answered, with the tail the change left.
  void Record(const std::string& path, const FileTail& before, const ChangeOutcome& outcome);
  // Undoes the newest change and forgets it, also when the file is no longer as it left it; one
  // held by another program, or in an archive that could not be written, is kept for another try.
  // NothingToChange when the journal is empty.
  ChangeOutcome UndoLast(FileSystem& files, const Clock& clock);
  // The file the newest change was made to.
  std::optional<std::string> NewestPath() const;

 private:
  struct Change {
    std::string path;
    FileTail before;
    FileTail after;
  };
  // The undo of `undone` left `now`: the change to the same file made just before it, when it
  // left the file as `undone` found it, now expects `now`.
  void Chain(const Change& undone, const FileTail& now);

  std::deque<Change> changes_;
};

}  // namespace kolvare
