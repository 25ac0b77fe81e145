// The fixed screen layout: the logo on rows 1-13, the slots the program writes into under it, and
// the box area (rows 14-24, columns 1-79, hung from the corner cells at column 79 of rows 12 and
// 13) that the record panel and the help box share. Every position on the screen comes from here.
// Everything writes in the console's current attribute, except the logo itself.
#pragma once

#include "platform/console/console.h"

namespace kolvare {

// A run of cells on one row; column and row from 1.
struct Slot {
  int column;
  int row;
  int width;
};

namespace screen_map {
inline constexpr Slot kCountLine{15, 5, 30};
inline constexpr Slot kName{15, 6, 12};
// The trailer status after the name and "...": 15 cells, and up to 12 more for " (read-only)".
inline constexpr Slot kStatus{30, 6, 27};
inline constexpr Slot kFullName{15, 7, 65};  // the blank row under the name, up to the corner
inline constexpr Slot kTitle{11, 8, 35};
inline constexpr Slot kAuthor{11, 9, 20};
inline constexpr Slot kGroup{11, 10, 20};
inline constexpr Slot kNote{11, 11, 49};  // the blank row between the fields and the box's corner
inline constexpr int kBoxFirstRow = 14;
inline constexpr int kBoxLastRow = 24;
inline constexpr int kBoxWidth = 79;
// The box area's last row, which the help box's nine rows leave blank: the keys added since.
inline constexpr Slot kHelpKeys{1, kBoxLastRow, kBoxWidth};
}  // namespace screen_map

// Puts the cursor at the start of the slot.
void MoveTo(Console& console, const Slot& slot);
// Puts the screen into 80x25 colour text, hides the cursor and draws the logo on rows 1-13.
void ShowLogo(Console& console);
// Puts the logo's own cells back on the slot (which must lie on rows 1-13), as they are, without
// moving the cursor.
void ShowLogoCells(Console& console, const Slot& slot);
// Blanks the box area and the two corner cells; the cursor is left wherever the writes end.
void ClearBox(Console& console);
// Draws the corner (":" on row 12, "|" on row 13) and leaves the cursor at column 1 of row 14,
// where the box's first row goes.
void OpenBox(Console& console);
// The screen as the program leaves it: box area blank, cursor visible at column 1 of row 14.
void FinishScreen(Console& console);

}  // namespace kolvare
