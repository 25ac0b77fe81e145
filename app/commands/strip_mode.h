// --strip: each file the PATHs select loses its trailer, record and comment block, as Alt-E
// removes it (--dry-run only shows which would). A file without a record is left as it is and is
// no failure, read-only or not.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void StripTrailers(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
