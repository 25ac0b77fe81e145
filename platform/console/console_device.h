// What the console needs from the device below it: keys as BIOS key words, and a chance to show
// the video memory. The terminal backend implements it; tests script it.
#pragma once

namespace kolvare {

class Keyboard;

enum class Wait { No, UntilKey };

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Moves the keys typed so far into `keyboard`. With Wait::UntilKey the device first shows the
  // video memory, then blocks until at least one key (or Ctrl-Break) has arrived.
  virtual void Collect(Keyboard& keyboard, Wait wait) = 0;
  // Long work is at a consistent point: show the video memory if it has not been shown for a
  // while, and notice Ctrl-Break.
  virtual void ShowProgress(Keyboard& keyboard) = 0;
};

}  // namespace kolvare
