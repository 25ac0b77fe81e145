// The rows are checked at compile time: each fills the box's 79 columns between its two edges.
#include "app/browser/help_box.h"

#include <array>
#include <string_view>

#include "app/shared/screen_layout.h"

namespace kolvare {

namespace {

constexpr std::array<std::string_view, 8> kHelpRows = {
    "| Kolvare " KOLVARE_VERSION
    " - shows and edits the SAUCE trailer at the end of art "
    "files.    |",
    "| Credits: written by the Kolvare developers, tested on many a pack of "
    "art.   |",
    "| Linux edition: the same keys and screen; F3 shows the art, full screen.     |",
    "|                                                                         "
    "    |",
    "| F1        - Help              To jump through the list press up and "
    "down.   |",
    "| Enter     - Edit/Add Sauce    To jump to a specific part, press the "
    "letter  |",
    "| Alt-E     - Erase Sauce       you want to go to.                        "
    "    |",
    "| Alt-X/Esc - Quit              Comments? Question? Email me at "
    "k@example.org |",
};
constexpr std::string_view kHelpBottom =
    "`-------------------------------------------------------------------------"
    "----";

// The box keeps its text as it always stood; the keys of this edition go on a row of their own.
constexpr std::string_view kAddedKeys =
    "  F2 Record   F3 View   F4 Pack list   Alt-U Undo   Right Open pack   Bksp Back";

constexpr bool AllRowsFullWidth() {
  for (const std::string_view row : kHelpRows)
    if (row.size() != 79 || row.front() != '|' || row.back() != '|') return false;
  return kHelpBottom.size() == 78;
}
static_assert(AllRowsFullWidth());
static_assert(kAddedKeys.size() <= screen_map::kHelpKeys.width);

}  // namespace

void ShowHelp(Console& console) {
  ClearBox(console);
  OpenBox(console);
  for (const std::string_view row : kHelpRows) {
    console.WriteText(row);
    console.NewLine();
  }
  console.WriteText(kHelpBottom);
  console.WriteText("'");
  MoveTo(console, screen_map::kHelpKeys);
  console.WriteText(kAddedKeys);
  console.WaitUntilKeyAvailable();
  console.FlushKeys();
  ClearBox(console);
}

}  // namespace kolvare
