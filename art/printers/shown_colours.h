// The colours a cell shows, as the screen is to paint them: an indexed colour of the standard
// palette stays one of the 16 DOS colours (so it looks as the terminal's own 16 do), a colour of
// the file's own palette or a 24-bit one is a 24-bit colour, and under iCE colours bit 7 makes the
// background bright instead of blinking; a blinking cell in its off phase is inked in its
// background. Every printer (terminal cells, text, pixels) goes through here.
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

// Inline: every cell shown or printed comes here. `ice` is what bit 7 shows, the picture's own
// unless a view says otherwise.
inline ShownColours ShownColoursOf(const ArtPicture& picture, const ArtCell& cell, IceColours ice,
                                   BlinkPhase phase = BlinkPhase::On) {
  const auto shown = [&picture](ArtColour colour) {
    if (colour.isRgb) return ScreenColour::OfRgb(colour.rgb);
    if (picture.ownPalette) return ScreenColour::OfRgb(picture.palette[colour.index & 0x0F]);
    return ScreenColour::Indexed(colour.index);
  };
  ArtColour background = cell.Background();
  const bool brightens = cell.Blink() && ice == IceColours::BrightBackground;
  if (brightens && !background.isRgb) background.index |= 8;
  const bool blinks = cell.Blink() && !brightens;
  const ScreenColour paper = shown(background);
  return {blinks && phase == BlinkPhase::Off ? paper : shown(cell.Foreground()), paper, blinks};
}

inline ShownColours ShownColoursOf(const ArtPicture& picture, const ArtCell& cell) {
  return ShownColoursOf(picture, cell, picture.iceColours);
}

// The background is the screen's black, so a blank shows nothing.
inline bool BlackBackground(const ShownColours& colours) {
  return colours.background == ScreenColour::Indexed(0) ||
         colours.background == ScreenColour::OfRgb({0, 0, 0});
}

}  // namespace kolvare
