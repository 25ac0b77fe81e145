#include "platform/console/keyboard.h"

namespace kolvare {

void Keyboard::Store(const std::vector<KeyWord>& keys) {
  for (const KeyWord key : keys) {
    buffer_.push_back(key);
    if (key == key::kBreak) breakRaised_ = true;
  }
}

bool Keyboard::KeyAvailable() {
  if (heldScanCode_ || !buffer_.empty()) return true;
  Store(device_.Collect(Wait::No));
  return !buffer_.empty();
}

void Keyboard::WaitUntilKeyAvailable() {
  while (!KeyAvailable()) Store(device_.Collect(Wait::UntilKey));
}

bool Keyboard::KeyWithin(int milliseconds) {
  if (KeyAvailable()) return true;
  Store(device_.CollectWithin(milliseconds));
  return !buffer_.empty();
}

KeyWord Keyboard::WaitForKeyWord() {
  while (buffer_.empty()) Store(device_.Collect(Wait::UntilKey));
  const KeyWord key = buffer_.front();
  buffer_.pop_front();
  return key;
}

std::uint8_t Keyboard::NextKey() {
  if (heldScanCode_) {
    const std::uint8_t scanCode = *heldScanCode_;
    heldScanCode_.reset();
    return scanCode;
  }
  const KeyWord key = WaitForKeyWord();
  if (key == key::kBreak) return 0x03;
  if (KeyCharacter(key) == 0) heldScanCode_ = KeyScanCode(key);
  return KeyCharacter(key);
}

KeyWord Keyboard::ReadRawKey() {
  return WaitForKeyWord();
}

void Keyboard::FlushKeys() {
  Store(device_.Collect(Wait::No));
  buffer_.clear();
}

}  // namespace kolvare
