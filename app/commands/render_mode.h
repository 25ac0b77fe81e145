// --render: the art of one file as a PNG image, pixel for pixel as the VGA showed it (font,
// letter spacing and aspect from the record unless --font, --letter-spacing or --aspect say
// otherwise), written to --output, FILE.png when none is given, or standard output for "-". The
// image never replaces the art file itself. A line on the output (the error stream for "-")
// says the image's size and the font it was drawn in.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"

namespace kolvare {

void RenderArt(const ScriptCommand& command, ScriptRun& run);

}  // namespace kolvare
