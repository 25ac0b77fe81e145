// The BIOS keyboard buffer with the run-time's held scan code and the Ctrl-Break flag. Keys come
// from a ConsoleDevice; nothing here tests the break flag (the console does, where DOS does).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/console/console_device.h"
#include "platform/console/key_word.h"

namespace kolvare {

class Keyboard {
 public:
  explicit Keyboard(ConsoleDevice& device) : device_(device) {}

  // Called by the device as keys arrive.
  void Type(KeyWord key) { buffer_.push_back(key); }
  // Ctrl-Break: the BIOS stores key word 0000h and the run-time raises its flag.
  void PressBreak();

  bool KeyAvailable();
  // Blocks (without spinning) until KeyAvailable would answer true; removes nothing.
  void WaitUntilKeyAvailable();
  // Character of the next key; 0 for an extended key, whose scan code is then held for the next
  // call.
  std::uint8_t NextKey();
  KeyWord ReadRawKey();
  void FlushKeys();

  bool BreakRaised() const { return breakRaised_; }
  // Empties the buffer only; the held scan code and the flag stay.
  void DiscardBuffer() { buffer_.clear(); }
  ConsoleDevice& Device() { return device_; }

 private:
  KeyWord WaitForKeyWord();

  ConsoleDevice& device_;
  std::deque<KeyWord> buffer_;
  std::optional<std::uint8_t> heldScanCode_;
  bool breakRaised_ = false;
};

}  // namespace kolvare
