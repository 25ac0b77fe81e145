// What a tile of F4's thumbnail view shows of one entry, drawn by a worker thread: the image
// sequence the terminal draws, made to fit the tile. An art file's tile is its first screen, as
// --render --thumbnail draws it; an archive's is one more source in front of it (pack_thumbnail.h).
#pragma once

#include <functional>
#include <string>

#include "app/screens/shared_cell_fonts.h"
#include "platform/console/picture_screen.h"
#include "platform/dos/files.h"

namespace kolvare {

// The room a tile has, in pixels, and how the terminal draws images.
struct TileRequest {
  int width = 0;
  int height = 0;
  ImageKind kind = ImageKind::None;
  int colourRegisters = 0;  // a sixel terminal's, when it says; 0 when not
  friend bool operator==(const TileRequest&, const TileRequest&) = default;
};

// What a worker draws with: its own file services, and the fonts every worker shares.
struct TileWorkshop {
  FileSystem& files;
  SharedCellFonts& fonts;
};

// The entry at `path`, named `fileName` (what its format is told by), as a tile's image sequence;
// empty when it shows no picture (not one, unreadable, no font).
using ThumbnailSource =
    std::function<std::string(TileWorkshop& workshop, const std::string& path,
                              const std::string& fileName, const TileRequest& tile)>;

// The art file's first screen, fitted into the tile.
std::string FirstScreenTile(TileWorkshop& workshop, const std::string& path,
                            const std::string& fileName, const TileRequest& tile);

}  // namespace kolvare
