// --print: the art of one file, in front of its trailer, on the output stream as UTF-8 text with
// SGR colours, read by the same interpreter and settings as the viewer (format and width from the
// record, else from the name; --width overrides the width).
#pragma once

#include "app/command_options.h"
#include "app/modes/script_run.h"

namespace kolvare {

void PrintArt(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
