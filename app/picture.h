// A picture ready for the viewer: the grid the interpreter made of a file's content, how it was
// read, and what the status line must say about it.
#pragma once

#include <optional>
#include <string>

#include "art/art_grid.h"
#include "art/art_settings.h"

namespace kolvare {

struct Picture {
  ArtSettings settings;
  std::optional<ArtGrid> grid;  // none when the file holds no text-mode picture
  bool ownLookIgnored = false;  // the file brought a palette or a font of its own
};

}  // namespace kolvare
