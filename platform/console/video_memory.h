// The program's model of the 80x25 DOS text screen: one (character, attribute) pair per cell,
// the cursor and its shape. Everything the program draws lands here first; the terminal backend
// only ever paints a copy of it. Positions are 1-based, column first, as on the DOS screen. A
// full-screen picture view may lay the whole terminal over it for a while (`picture`).
#pragma once

#include <array>
#include <cstdint>

#include "platform/console/picture_screen.h"

namespace kolvare {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// BIOS cursor shapes: start scan line in the high byte, end line in the low byte.
inline constexpr std::uint16_t kCursorVisibleShape = 0x0506;
inline constexpr std::uint16_t kCursorHiddenShape = 0x2607;

struct VideoMemory {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  std::array<Cell, kColumns * kRows> cells{};
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint16_t cursorShape = 0x0607;
  PictureScreen picture;

  Cell& At(int column, int row) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& At(int column, int row) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  bool CursorVisible() const { return cursorShape == kCursorVisibleShape; }
};

}  // namespace kolvare
