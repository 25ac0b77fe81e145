// --check: every file the PATHs select, in the browser's order, with its trailer's problems; with
// --fix the ones that have one sound repair are repaired in place through the trailer engine's
// locked change, and with --dry-run only shown. The status is 1 while a problem remains (or a file
// could not be read or repaired), else 0; notes never count.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void CheckTrailers(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
