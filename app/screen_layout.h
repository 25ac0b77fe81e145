// The fixed screen layout: the logo on rows 1-13 and the box area under it (rows 14-24, columns
// 1-79, with the corner cells at column 79 of rows 12 and 13), shared by the record panel and the
// help box. Everything here writes in the console's current attribute, except the logo itself.
#pragma once

#include "app/session.h"

namespace kolvare {

// Puts the screen into 80x25 colour text, hides the cursor and draws the logo on rows 1-13.
void ShowLogo(Session& session);
// Blanks the box area and the two corner cells; the cursor is left wherever the writes end.
void ClearBox(Session& session);
// The screen as the program leaves it: box area blank, cursor visible at column 1 of row 14.
void FinishScreen(Session& session);

}  // namespace kolvare
