// --apply: the JSON Lines of --list --json (from a file, or "-" for standard input), each object
// changing the file its "path" names. Every object is read and checked, against its file as it
// is now, before any file is touched; a bad object is reported by its line and then no file is
// changed at all. A file named by two objects, by any spelling, makes the later one bad. Each
// write goes only to the file as it was checked. "sauce": false alone asks for the removal of a
// trailer the file has.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void ApplyObjects(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
