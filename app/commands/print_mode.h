// --print: the art of one file, in front of its trailer, on the output stream as UTF-8 text with
// SGR colours, read by the same interpreter and settings as the viewer (format and width from the
// record, else from the name, else from the content; --width overrides the width). Colours go at
// the depth --colors gives, or the terminal's (COLORTERM, terminfo) when it gives none. With
// --graphics kitty, sixel or iterm it is pixels instead, as that terminal kind's inline image.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void PrintArt(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
