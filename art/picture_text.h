// A picture as UTF-8 text with SGR colours, for a terminal or `less -R`: one line per row, each
// cell's byte as its glyph in the picture's character set, its colours as foreground, background
// and blink at the colour depth asked for. A line ends after its last cell that shows something
// (a glyph with ink, or a coloured background) and resets the colours before its newline, so no
// colour runs past it. No byte of a cell ever reaches the output as a control character.
#pragma once

#include <string>

#include "art/art_picture.h"
#include "platform/console/screen_colour.h"

namespace kolvare {

// One row, newline included.
void AppendRowText(std::string& out, const ArtPicture& picture, int row,
                   ColourDepth depth = ColourDepth::Sixteen);
// Every row of the picture.
std::string PictureText(const ArtPicture& picture, ColourDepth depth = ColourDepth::Sixteen);

}  // namespace kolvare
