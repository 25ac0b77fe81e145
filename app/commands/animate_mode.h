// --render --animate: the art played as the viewer plays it (a 25-row screen, the picture's width,
// a line of --baud bits a second, 9600 by default) written as an animated GIF, WebP or PNG, the
// output's extension choosing, in the fonts, letter spacing and aspect of --render. The screen is
// looked at every 2/100 s of playback and a frame made when it changed, so no frame is shorter;
// the animation plays once and holds its last screen, but a still picture with blinking cells is
// its two blink phases looping. The file is read twice: once to count the frames (APNG says how
// many in front of the first), once to draw them; memory stays that of one screen.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

// Writes the animation of `path`; the report is RenderArt's.
void AnimateArt(const ScriptCommand& command, ScriptRun& run, const std::string& path);

}  // namespace kolvare
