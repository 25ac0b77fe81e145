// A picture as UTF-8 text with SGR colours, for a terminal or `less -R`: one line per row, each
// cell's byte as its code page 437 glyph, its attribute as foreground, background and blink. A
// line ends after its last cell that shows something (a glyph with ink, or a coloured
// background) and resets the colours before its newline, so no colour runs past it. No byte of a
// cell ever reaches the output as a control character.
#pragma once

#include <string>

#include "art/art_picture.h"

namespace kolvare {

// One row, newline included.
void AppendRowText(std::string& out, const ArtGrid& grid, int row, IceColours iceColours);
// Every row of the picture.
std::string PictureText(const ArtPicture& picture);

}  // namespace kolvare
