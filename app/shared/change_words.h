// What became of a change, in the words of the place that tells it. Each place words an outcome
// its own way (the browser's note row must fit its 49 cells, F2 knows what it read, a script's
// line names the file first), so the same outcome has a text per place; an empty text says
// nothing.
#pragma once

#include <string>

#include "platform/system/write_barrier.h"
#include "trailer/trailer_change.h"

namespace kolvare {

enum class ChangePlace {
  Panel,        // the browser's note row after Enter or Alt-E, over the panel that shows the file
  RecordLeft,   // the browser's note row once F2 has closed
  WholeRecord,  // F2's status row
  Undo,         // the browser's note row after Alt-U; NothingToChange: the journal was empty
  Script,       // a command's problem line, after the file's name
};

// `barrier`, for a script's refused open: the file system flag named instead of read-only.
std::string ChangeWords(ChangePlace place, const ChangeOutcome& outcome,
                        WriteBarrier barrier = WriteBarrier::None);

}  // namespace kolvare
