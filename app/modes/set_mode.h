// Setting Title, Author, Group or the comment lines on each FILE. Every text is checked before
// the first file is touched: one that does not fit changes no file at all.
#pragma once

#include "app/command_options.h"
#include "app/modes/script_run.h"

namespace kolvare {

void SetFields(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
