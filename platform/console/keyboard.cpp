#include "platform/console/keyboard.h"

namespace kolvare {

void Keyboard::PressBreak() {
  buffer_.push_back(key::kBreak);
  breakRaised_ = true;
}

bool Keyboard::KeyAvailable() {
  if (heldScanCode_ || !buffer_.empty()) return true;
  device_.Collect(*this, Wait::No);
  return !buffer_.empty();
}

void Keyboard::WaitUntilKeyAvailable() {
  while (!KeyAvailable()) device_.Collect(*this, Wait::UntilKey);
}

KeyWord Keyboard::WaitForKeyWord() {
  while (buffer_.empty()) device_.Collect(*this, Wait::UntilKey);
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
  device_.Collect(*this, Wait::No);
  buffer_.clear();
}

}  // namespace kolvare
