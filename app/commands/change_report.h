// What the modes that take FILE operands share: each must name a regular file, and a change that
// was not made is reported with its reason. A file the open for reading and writing refused but
// that opens for reading is read-only to the program, and is said to be so; immutable and
// append-only files are named as such.
#pragma once

#include <string>

#include "app/commands/script_run.h"
#include "trailer/trailer_change.h"

namespace kolvare {

// Why `path` does not name a regular file (a link to one included); empty when it does.
std::string FileOperandProblem(const std::string& path);
// Whether `path` names a regular file; otherwise reports why not.
bool IsFileOperand(ScriptRun& run, const std::string& path);
// Reports the outcome when the file was left unchanged against the command's wish.
void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome);
// Why a change of `path` would be refused before a byte is written (read-only, locked), found by
// the engine's own open and lock, then closed; empty when it would go ahead.
std::string RefusalOf(ScriptRun& run, const std::string& path);

}  // namespace kolvare
