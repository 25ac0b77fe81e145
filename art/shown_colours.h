// The colours a cell shows, as the screen is to paint them: an indexed colour of the standard
// palette stays one of the 16 DOS colours (so it looks as the terminal's own 16 do), a colour of
// the file's own palette or a 24-bit one is a 24-bit colour, and under iCE colours bit 7 makes the
// background bright instead of blinking. Every printer (terminal cells, text) goes through here.
#pragma once

#include "art/art_picture.h"
#include "platform/console/screen_colour.h"

namespace kolvare {

struct ShownColours {
  ScreenColour foreground;
  ScreenColour background;
  bool blink = false;
  friend bool operator==(const ShownColours&, const ShownColours&) = default;
};

ShownColours ShownColoursOf(const ArtPicture& picture, const ArtCell& cell);
// The background is the screen's black, so a blank shows nothing.
bool BlackBackground(const ShownColours& colours);

}  // namespace kolvare
