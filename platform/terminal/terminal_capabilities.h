// What the painter knows of the terminal: the terminal's own strings for each effect, read once
// from its terminfo entry. An effect the terminal lacks is an empty string; cursor addressing is
// the one capability without which the program does not start.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace kolvare {

// DOS colours, and the older setf/setb strings, have blue in bit 0 and red in bit 2; ANSI colours
// have them the other way round. Swapping the two turns either order into the other; the bright
// bit (8) stays.
constexpr int SwapRedAndBlue(int colour) {
  constexpr int kSwapped[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwapped[colour & 7] | (colour & 8);
}

struct TerminalCapabilities {
  std::string clearScreen;
  std::string resetAttributes;
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string cursorVisible;
  std::string cursorInvisible;
  // 0 (no colour), 8, or 16 and more. Colours are indexed in the terminal's (ANSI) order, bright
  // ones from 8.
  int colours = 0;
  std::array<std::string, 16> foreground;
  std::array<std::string, 16> background;  // bright ones only with 16 colours and more
  // Writing the bottom right cell scrolls the screen (automatic margins without the xterm delay).
  bool lastCellScrolls = false;
  // The terminal's size according to terminfo, for when the kernel does not know it.
  int rows = 0;
  int columns = 0;
  // Moves the cursor to a 0-based row and column.
  std::function<std::string(int row, int column)> moveCursor;
};

// The capabilities of the terminal named by $TERM; nothing when it is unknown or cannot place its
// cursor.
std::optional<TerminalCapabilities> LoadTerminalCapabilities();

}  // namespace kolvare
