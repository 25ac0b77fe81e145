// What the console needs from the device below it: the keys typed, as BIOS key words, and a chance
// to show the video memory. The device only hands back what it read, in the order it came, with
// Ctrl-Break as key::kBreak; the keyboard keeps the buffer. The terminal backend implements it;
// tests script it.
#pragma once

#include <vector>

#include "platform/console/key_word.h"
#include "platform/console/picture_screen.h"

namespace kolvare {

enum class Wait { No, UntilKey };

struct ScreenSize {
  int columns = 80;
  int rows = 25;
  int pixelWidth = 0;  // the terminal's text area in pixels, when it says; 0 when not
  int pixelHeight = 0;
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // The keys typed since the last look. With Wait::UntilKey the device first shows the video
  // memory, then blocks until at least one key (or Ctrl-Break) has arrived.
  virtual std::vector<KeyWord> Collect(Wait wait) = 0;
  // The same as UntilKey, waiting no longer than `milliseconds`: a view that changes by itself
  // (a picture playing) sleeps until its next frame or a key, whichever comes first.
  virtual std::vector<KeyWord> CollectWithin(int milliseconds) {
    static_cast<void>(milliseconds);
    return Collect(Wait::No);
  }
  // Long work is at a consistent point. Once a frame the device shows the video memory and hands
  // back the keys typed meanwhile; between frames it returns nothing, at no cost.
  virtual std::vector<KeyWord> ShowProgress() = 0;
  // The terminal's size in cells, for a view that uses all of it.
  virtual ScreenSize Size() const { return {}; }
  // Shows the video memory now, whatever the time since the last paint: a view that goes on
  // working after drawing its first screen.
  virtual void Present() {}
  // The inline images the terminal shows, asked of the terminal itself the first time.
  virtual ImageKind Images() { return ImageKind::None; }
  // The sixel colour registers the terminal says it has, asked with Images(); 0 when unsaid.
  virtual int ColourRegisters() { return 0; }
};

}  // namespace kolvare
