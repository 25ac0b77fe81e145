// The BIOS keyboard buffer with the run-time's held scan code and the Ctrl-Break flag. It asks a
// ConsoleDevice for keys and stores what comes back; nothing here tests the break flag (the
// console does, where DOS does).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/console/console_device.h"
#include "platform/console/key_word.h"

namespace kolvare {

class Keyboard {
 public:
  explicit Keyboard(ConsoleDevice& device) : device_(device) {}

  // Keys the device read outside a keyboard call (during long work). Ctrl-Break is stored as key
  // word 0000h, as the BIOS does, and raises the run-time's flag.
  void Store(const std::vector<KeyWord>& keys);

  bool KeyAvailable();
  // Blocks (without spinning) until KeyAvailable would answer true; removes nothing.
  void WaitUntilKeyAvailable();
  // The same, giving up after `milliseconds`; answers whether a key is available.
  bool KeyWithin(int milliseconds);
  // Character of the next key; 0 for an extended key, whose scan code is then held for the next
  // call.
  std::uint8_t NextKey();
  KeyWord ReadRawKey();
  void FlushKeys();

  bool BreakRaised() const { return breakRaised_; }
  // Empties the buffer only; the held scan code and the flag stay.
  void DiscardBuffer() { buffer_.clear(); }

 private:
  KeyWord WaitForKeyWord();

  ConsoleDevice& device_;
  std::deque<KeyWord> buffer_;
  std::optional<std::uint8_t> heldScanCode_;
  bool breakRaised_ = false;
};

}  // namespace kolvare
