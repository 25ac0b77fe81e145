// The one loop of the full screens (F2, F3, F4): the screen they open over is saved and the cursor
// hidden, the view is drawn before every key and again at every new terminal size, and the saved
// screen comes back exactly when the view leaves. A draw for a new size leaves the scrolling as
// the keys left it, so a screen shrunk and grown back shows as it was.
#pragma once

#include <functional>

#include "platform/console/console.h"
#include "platform/console/key_word.h"

namespace kolvare {

enum class ScreenStep { Stay, Leave };

struct FullScreen {
  // Once the screen below is saved, before the first draw.
  std::function<void()> open = [] {};
  // Before each key, for the keys so far; where it scrolls to is the view's to keep.
  std::function<void()> draw;
  // For a terminal of a new size, while a key is awaited.
  std::function<void(int columns, int rows)> resized;
  // After the draw, the work that waits for no key (what is still being read), until one comes.
  std::function<void()> untilKey = [] {};
  // A key: a character alone, or an extended key's scan code with character 0.
  std::function<ScreenStep(KeyWord key)> act;
};

void RunFullScreen(Console& console, const FullScreen& view);

}  // namespace kolvare
