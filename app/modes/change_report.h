// What the modes that take FILE operands share: each must name a regular file, and a change that
// was not made is reported with its reason. A file the open for reading and writing refused but
// that opens for reading is read-only to the program, and is said to be so; immutable and
// append-only files are named as such.
#pragma once

#include <string>

#include "app/modes/script_run.h"
#include "trailer/trailer_change.h"

namespace kolvare {

// Whether `path` names a regular file (a link to one included); otherwise reports why not.
bool IsFileOperand(ScriptRun& run, const std::string& path);
// Reports the outcome when the file was left unchanged against the command's wish.
void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome);

}  // namespace kolvare
