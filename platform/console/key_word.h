// BIOS key words: the character in the low byte, the PC scan code in the high byte. Extended keys
// (arrows, function keys, Alt combinations) have character 0; Ctrl-Break is the word 0000h.
#pragma once

#include <cstdint>

namespace kolvare {

using KeyWord = std::uint16_t;

constexpr KeyWord MakeKeyWord(std::uint8_t scanCode, std::uint8_t character) {
  return static_cast<KeyWord>(scanCode << 8 | character);
}
constexpr std::uint8_t KeyCharacter(KeyWord key) {
  return key & 0xFF;
}
constexpr std::uint8_t KeyScanCode(KeyWord key) {
  return key >> 8;
}

namespace scan_code {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kAltE = 0x12;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kAltX = 0x2D;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kDown = 0x50;
}  // namespace scan_code

namespace key {
inline constexpr KeyWord kBreak = 0x0000;
inline constexpr KeyWord kEnter = MakeKeyWord(scan_code::kEnter, 0x0D);
inline constexpr KeyWord kEsc = MakeKeyWord(scan_code::kEsc, 0x1B);
inline constexpr KeyWord kBackspace = MakeKeyWord(scan_code::kBackspace, 0x08);
inline constexpr KeyWord kUp = MakeKeyWord(scan_code::kUp, 0);
inline constexpr KeyWord kDown = MakeKeyWord(scan_code::kDown, 0);
inline constexpr KeyWord kF1 = MakeKeyWord(scan_code::kF1, 0);
inline constexpr KeyWord kAltE = MakeKeyWord(scan_code::kAltE, 0);
inline constexpr KeyWord kAltX = MakeKeyWord(scan_code::kAltX, 0);
}  // namespace key

}  // namespace kolvare
