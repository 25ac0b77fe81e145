// --print --baud of an ANSiMation: the art redraws itself in place, so rows never settle and
// printing them as they do would show nothing until the end. Instead the 25-row screen of the
// playback is drawn on the terminal as the line brings the bytes, each row that changed rewritten
// in place (cursor addressing, the cursor hidden meanwhile), so a terminal, `script` or a recorder
// shows the animation as its artist watched it. The cursor ends below the screen, shown again.
#pragma once

#include <string_view>

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"
#include "app/shared/picture_source.h"

namespace kolvare {

// Colours reset and the cursor shown: what a terminal needs back after output cut off anywhere.
inline constexpr std::string_view kTerminalReset = "\x1b[0m\x1b[?25h";

void PrintPlayedScreen(const ScriptCommand& command, ScriptRun& run, PictureReader& reader);

}  // namespace kolvare
