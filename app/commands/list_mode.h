// --list: every file the PATHs select, in the browser's order, as a line of text or of JSON on
// the output stream. A file that cannot be read gets no line, only its message.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void ListTrailers(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
