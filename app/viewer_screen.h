// F3 in the browser: the current file's picture on the whole screen, rows 1-23, with a status line
// on row 24 (so it shows on a 24-row terminal too). The picture moves under the arrow, paging,
// Home and End keys until Esc or F3, and the browser's screen then comes back exactly as it was.
#pragma once

#include <string>

#include "app/session.h"
#include "art/art_picture.h"
#include "art/art_settings.h"

namespace kolvare {

// Shows `picture`, read as `settings` say, for the entry `shownName` (code page 437 bytes) until
// Esc or F3.
void ViewPicture(Console& console, const ArtSettings& settings, const ArtPicture& picture,
                 const std::string& shownName);
// Loads the current entry's picture and shows it; a file that cannot be opened shows nothing.
void ViewEntry(Session& session);

}  // namespace kolvare
