// The commands that look at many files (--list, --check) walk their PATHs through an ordered pool:
// the files are read on the command's workers, and every line and message comes out on the
// calling thread in the walk's order, exactly as one worker would give it.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/ordered_pool.h"
#include "app/commands/script_run.h"

namespace kolvare {

// A file operation failing in a work is reported against its path, at its turn.
void WalkInOrder(const ScriptCommand& command, ScriptRun& run, const WorkMaker& makeWork);

}  // namespace kolvare
