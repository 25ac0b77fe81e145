// What the painter knows of the terminal: the terminal's own strings for each effect, read once
// from its terminfo entry. An effect the terminal lacks is an empty string; cursor addressing is
// the one capability without which the program does not start.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen_colour.h"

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
  // How a 24-bit colour is shown: as itself, as the nearest of 256 (through the two functions
  // below), or as the nearest of the 16.
  ColourDepth depth = ColourDepth::Sixteen;
  std::function<std::string(int colour)> foreground256;
  std::function<std::string(int colour)> background256;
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

// 24-bit where $COLORTERM says "truecolor" or "24bit" or terminfo has RGB or Tc, 256 where
// terminfo has that many colours, 16 otherwise.
ColourDepth ChooseColourDepth(int colours, std::string_view colorTerm, bool directColour);
// The depth for the terminal named by $TERM and the environment, as the painter would choose it;
// 16 when $TERM names no known terminal.
ColourDepth TerminalColourDepth();

}  // namespace kolvare
