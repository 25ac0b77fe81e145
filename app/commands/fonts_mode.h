// --fonts: every font name the record can hold, a line each, with what --render and F3's pixels
// draw it in on this machine (the name itself, or the font standing in for it), the cell size,
// the character set its bytes are read in, and the Debian packages and files the glyphs come
// from. Found as the pixels find them, so the
// list says what a picture of that name would look like here.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void ListFonts(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
