// Keys are read through the console's NextKey, so Ctrl-Break ends the program on a full screen as
// in the browser. The resize draw lives in the video memory, so the saved screen puts back the one
// of the view below, when a view opens over another.
#include "app/screens/full_screen.h"

namespace kolvare {
namespace {

KeyWord NextKeyWord(Console& console) {
  const std::uint8_t character = console.NextKey();
  return character == 0 ? MakeKeyWord(console.NextKey(), 0) : MakeKeyWord(0, character);
}

}  // namespace

void RunFullScreen(Console& console, const FullScreen& view) {
  const SavedScreen below = console.Save();
  console.CursorOff();
  console.Screen().picture.redraw = view.resized;
  view.open();
  do {
    view.draw();
    view.untilKey();
  } while (view.act(NextKeyWord(console)) == ScreenStep::Stay);
  console.Restore(below);
}

}  // namespace kolvare
