// What interpreting a file gives: the grid and what the viewer needs to show it and to say what
// it left out. Attributes are kept exactly as the picture gives them; `iceColours` says what bit 7
// means. The emulated screen shows bit 7 as blink, so an iCE picture needs the screen switched to
// bright backgrounds (the VGA's blink-off mode, INT 10h AX=1003h BL=0), not altered cells.
#pragma once

#include "art/art_grid.h"
#include "art/art_settings.h"

namespace kolvare {

enum class OwnFont { None, Characters256, Characters512 };

struct ArtPicture {
  ArtGrid grid;
  IceColours iceColours = IceColours::Blink;
  // An XBin's own palette and font: skipped, the picture is shown in the standard ones.
  bool ownPalette = false;
  OwnFont ownFont = OwnFont::None;
  // The file is not what its format says (an XBin without its "XBIN" header): nothing is shown.
  bool unreadable = false;
};

}  // namespace kolvare
