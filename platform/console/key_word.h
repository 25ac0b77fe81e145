// BIOS key words: the character in the low byte, the PC scan code in the high byte. Extended keys
// (arrows, function keys, Alt combinations) have character 0; Ctrl-Break is the word 0000h, which
// no key makes. Every key constant of the program lives here, the decoder's as the browser's.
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

inline constexpr std::uint8_t kBackspaceCharacter = 0x08;
inline constexpr std::uint8_t kEnterCharacter = 0x0D;
inline constexpr std::uint8_t kEscCharacter = 0x1B;
inline constexpr std::uint8_t kTabCharacter = 0x09;
inline constexpr std::uint8_t kCtrlYCharacter = 0x19;

namespace scan_code {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;  // Shift-Tab too, with character 0
inline constexpr std::uint8_t kAltE = 0x12;
inline constexpr std::uint8_t kAltU = 0x16;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kAltX = 0x2D;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
// A typed character that code page 437 has no byte for. No PC key makes this code, so every
// screen ignores it as an unknown key, and an editor can say that it refused the character.
inline constexpr std::uint8_t kUnconvertible = 0xFE;

// F1-F10 are 3Bh-44h; F11 and F12 came later, as 85h and 86h.
constexpr std::uint8_t FunctionKey(int number) {
  return static_cast<std::uint8_t>(number <= 10 ? 0x3B + number - 1 : 0x85 + number - 11);
}
inline constexpr std::uint8_t kF1 = FunctionKey(1);
inline constexpr std::uint8_t kF2 = FunctionKey(2);
inline constexpr std::uint8_t kF3 = FunctionKey(3);
inline constexpr std::uint8_t kF4 = FunctionKey(4);
}  // namespace scan_code

namespace key {
inline constexpr KeyWord kBreak = 0x0000;
inline constexpr KeyWord kEnter = MakeKeyWord(scan_code::kEnter, kEnterCharacter);
inline constexpr KeyWord kEsc = MakeKeyWord(scan_code::kEsc, kEscCharacter);
inline constexpr KeyWord kBackspace = MakeKeyWord(scan_code::kBackspace, kBackspaceCharacter);
inline constexpr KeyWord kUp = MakeKeyWord(scan_code::kUp, 0);
inline constexpr KeyWord kDown = MakeKeyWord(scan_code::kDown, 0);
inline constexpr KeyWord kF1 = MakeKeyWord(scan_code::kF1, 0);
inline constexpr KeyWord kAltE = MakeKeyWord(scan_code::kAltE, 0);
inline constexpr KeyWord kAltX = MakeKeyWord(scan_code::kAltX, 0);
}  // namespace key

}  // namespace kolvare
