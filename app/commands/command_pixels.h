// A command's picture as pixels: the font the command or the record asks for, found among the
// console fonts (a fallback said in a note), and the letter spacing and aspect the command or the
// record gives. Shared by --render and --print's inline images, so both draw the same pixels.
#pragma once

#include <optional>
#include <string>

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"
#include "art/printers/cell_font.h"
#include "art/printers/pixel_picture.h"

namespace kolvare {

// Nothing, and the problem reported, when no console font is found.
std::optional<CellFont> CommandFont(const ScriptCommand& command, ScriptRun& run,
                                    const std::string& path, const ArtPicture& picture);
PixelLayout CommandLayout(const ScriptCommand& command, const ArtPicture& picture);
// "IBM VGA (cp865-8x16.psf.gz, cp850-8x16.psf.gz)", with the name it stands in for if any.
std::string FontReport(const CellFont& font);

}  // namespace kolvare
