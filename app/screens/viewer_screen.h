// F3 in the browser: the current file's picture on the whole terminal, every row and column, with
// a status line on the last row, which S hides and shows; a new terminal size redraws it. The
// picture moves under the arrow, paging, Home and End keys until Esc or F3, and the browser's 80x25
// screen then comes back exactly as it was. Only what the first screen needs is read before it is
// painted; the rest is read as the user scrolls and while no key is waiting. On a terminal that
// shows inline images (kitty's or sixel, as it answers when asked) the picture rows are an image of
// its pixels instead, a screenful at a time. F, I, 9 and A change the view (view_options.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/screens/view_options.h"
#include "app/screens/viewer_pixels.h"
#include "app/screens/viewer_playback.h"
#include "app/shared/session.h"
#include "art/art_picture.h"
#include "art/art_settings.h"

namespace kolvare {

// Reads more of the picture being shown: until its first `rows` rows are drawn, or one block when
// `rows` is 0. Answers whether anything is left to read.
using ReadMore = std::function<bool(int rows)>;
// The pixels of a picture (the one read, or a playing screen) for this terminal as the view's
// options say, when it shows images and a font is found.
using PixelMaker =
    std::function<std::optional<ViewerPixels>(const ArtPicture&, const ViewOptions&)>;

// Shows `picture`, read as `settings` say, for the entry `shownName` (code page 437 bytes) until
// Esc or F3. Without `readMore` the picture is complete. With `makePixels` it shows pixels where
// it gives them, and P switches between pixels and text. With `playing` it plays the picture as
// it arrives (viewer_playback.h) on Space, or from the start; B stops and starts blinking.
void ViewPicture(Console& console, const ArtSettings& settings, const ArtPicture& picture,
                 const std::string& shownName, const ReadMore& readMore = {},
                 const PixelMaker& makePixels = {}, const Playing& playing = {});
// The first screen of `picture` at the size of `screen`, status line included, as F3 draws it.
void DrawFirstScreen(PictureScreen& screen, const ArtSettings& settings, const ArtPicture& picture,
                     const std::string& shownName, bool complete);
// Opens the current entry's picture and shows it; a file that cannot be opened shows nothing.
void ViewEntry(Session& session);

}  // namespace kolvare
