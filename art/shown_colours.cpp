/*
 * Resolves a cell's two colours through one helper, after turning the blink bit into background
 * brightness where the picture calls for it.
 */
#include "art/shown_colours.h"

namespace kolvare {
namespace {

ScreenColour Shown(const ArtPicture& picture, ArtColour colour) {
  if (colour.isRgb) return ScreenColour::OfRgb(colour.rgb);
  if (picture.ownPalette) return ScreenColour::OfRgb(picture.palette[colour.index & 0x0F]);
  return ScreenColour::Indexed(colour.index);
}

}  // namespace

ShownColours ShownColoursOf(const ArtPicture& picture, const ArtCell& cell) {
  ArtColour background = cell.Background();
  const bool brightens = cell.Blink() && picture.iceColours == IceColours::BrightBackground;
  // Index 4 becomes 12. A 24-bit background has no index to brighten, but its blink is dropped all
  // the same.
  if (brightens && !background.isRgb) background.index |= 8;
  return {Shown(picture, cell.Foreground()), Shown(picture, background),
          cell.Blink() && !brightens};
}

bool BlackBackground(const ShownColours& colours) {
  return colours.background == ScreenColour::Indexed(0) ||
         colours.background == ScreenColour::OfRgb({0, 0, 0});
}

}  // namespace kolvare
