/*
 * Turns the current terminfo entry into plain strings and closures, so the painter needs no curses
 * calls of its own. Each public loader calls setupterm first, because the tiget lookups answer for
 * the entry it makes current. The full load gives up when the cursor cannot be addressed;
 * otherwise it fills in the simple effects, then the indexed colours, then the deeper ones. The
 * depth is chosen by the same function for the full load and for the query that wants nothing
 * else.
 */
#include "platform/terminal/terminal_capabilities.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/terminal/curses_api.h"

namespace kolvare {
namespace {

// tigetstr answers null for an absent capability and -1 cast to a pointer for a name that is not a
// string capability; both become an empty string.
std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  return text;
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

// tigetnum answers -1 or -2 when there is no such number, so 0 stands for unknown here.
int Number(const char* name) {
  return std::max(tigetnum(name), 0);
}

// An empty capability stays empty, so an effect the terminal lacks writes nothing.
std::string WithParameter(const std::string& capability, int value) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), value);
  return text == nullptr ? std::string() : std::string(text);
}

void LoadColours(TerminalCapabilities& capabilities) {
  capabilities.colours = Number("colors");
  if (capabilities.colours < 8) {
    capabilities.colours = 0;
    return;
  }
  std::string foreground = Capability("setaf");
  std::string background = Capability("setab");
  bool bitOrder = false;
  // Both strings are replaced together, so one colour order holds for the pair.
  if (foreground.empty() || background.empty()) {
    foreground = Capability("setf");
    background = Capability("setb");
    bitOrder = true;
  }
  if (foreground.empty() || background.empty()) {
    capabilities.colours = 0;
    return;
  }
  // The arrays hold 16 entries: a 256-colour terminal fills them all, an 8-colour one leaves 8 to
  // 15 empty.
  const int colourCount = capabilities.colours >= 16 ? 16 : 8;
  for (int colour = 0; colour < colourCount; ++colour) {
    // ANSI red is 1, which setf takes as 4.
    capabilities.foreground[colour] =
        WithParameter(foreground, bitOrder ? SwapRedAndBlue(colour) : colour);
    capabilities.background[colour] =
        WithParameter(background, bitOrder ? SwapRedAndBlue(colour) : colour);
  }
}

ColourDepth DepthFromTerminfo() {
  const char* colorTerm = std::getenv("COLORTERM");
  return ChooseColourDepth(Number("colors"), colorTerm == nullptr ? "" : colorTerm,
                           Flag("RGB") || Flag("Tc"));
}

void LoadDeepColours(TerminalCapabilities& capabilities) {
  capabilities.depth = DepthFromTerminfo();
  const std::string foreground = Capability("setaf");
  const std::string background = Capability("setab");
  if (capabilities.depth == ColourDepth::TwoFiftySix && !foreground.empty() &&
      !background.empty()) {
    // The closure keeps its own copy of the string, since it is called long after this function
    // has returned.
    capabilities.foreground256 = [foreground](int colour) {
      return WithParameter(foreground, colour);
    };
    capabilities.background256 = [background](int colour) {
      return WithParameter(background, colour);
    };
  } else if (capabilities.depth == ColourDepth::TwoFiftySix) {
    capabilities.depth = ColourDepth::Sixteen;
  }
}

}  // namespace

ColourDepth ChooseColourDepth(int colours, std::string_view colorTerm, bool directColour) {
  // This test comes first, so COLORTERM=truecolor on a terminal without colours still gives 16.
  if (colours < 8) return ColourDepth::Sixteen;  // no colour at all: nothing deeper to say
  if (colorTerm == "truecolor" || colorTerm == "24bit" || directColour)
    return ColourDepth::TrueColour;
  return colours >= 256 ? ColourDepth::TwoFiftySix : ColourDepth::Sixteen;
}

ColourDepth TerminalColourDepth() {
  // Given an error pointer, setupterm returns on failure; given null it would print a message and
  // exit.
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return ColourDepth::Sixteen;
  return DepthFromTerminfo();
}

std::optional<TerminalCapabilities> LoadTerminalCapabilities() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return std::nullopt;
  const std::string cursorAddress = Capability("cup");
  if (cursorAddress.empty()) return std::nullopt;

  TerminalCapabilities capabilities;
  capabilities.clearScreen = Capability("clear");
  capabilities.resetAttributes = Capability("sgr0");
  capabilities.bold = Capability("bold");
  capabilities.blink = Capability("blink");
  capabilities.reverse = Capability("rev");
  capabilities.cursorVisible = Capability("cnorm");
  capabilities.cursorInvisible = Capability("civis");
  capabilities.lastCellScrolls = Flag("am") && !Flag("xenl");
  capabilities.rows = Number("lines");
  capabilities.columns = Number("cols");
  LoadColours(capabilities);
  LoadDeepColours(capabilities);
  capabilities.moveCursor = [cursorAddress](int row, int column) {
    const char* text = tiparm(cursorAddress.c_str(), row, column);
    return text == nullptr ? std::string() : std::string(text);
  };
  return capabilities;
}

}  // namespace kolvare
