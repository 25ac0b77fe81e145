// F4's thumbnail view: the pack's rows, in the list's order and filter, as a grid of tiles on the
// whole terminal, each its entry's first screen in pixels over blank cells with the name under
// it, a page of them at a time. Row 1 names the file under the cursor with its Title, Author and
// Group, the last row the keys. A tile still being drawn shows "···" until its image comes.
#pragma once

#include <string>
#include <vector>

#include "app/screens/pack_list.h"
#include "app/screens/screen_page.h"
#include "app/screens/thumbnail_loader.h"

namespace kolvare {

// Where the tiles stand on a terminal of `columns` x `rows` cells of the pixels given: some 20
// columns a tile across, each tile its image's rows (of the DOS screen's shape) and its name's.
struct GridLayout {
  GridLayout(int columns, int rows, int pixelWidth, int pixelHeight);

  int across = 1;       // tiles side by side
  int down = 1;         // rows of tiles
  int tileColumns = 1;  // cells a tile takes across, a blank one between tiles included
  int imageRows = 1;    // cells its image takes down; its name takes the row below
  int cellWidth = 0;    // pixels
  int cellHeight = 0;

  int PerPage() const { return across * down; }
  // The top left cell of the tile in place `slot` of the page.
  int Column(int slot) const { return 1 + slot % across * tileColumns; }
  int Row(int slot) const { return 2 + slot / across * (imageRows + 1); }
  TileRequest Request(ImageKind kind, int colourRegisters) const;
};

// The layout for the console's terminal as it is now.
GridLayout GridFor(const Console& console);
// The page holding the list's cursor, the tiles that are ready laid over its cells; the loader is
// told the page's rows (and the next page's after them). `keys` is the last row's text.
void DrawGrid(Console& console, const PackList& list, ThumbnailLoader& loader, ImageKind kind,
              int colourRegisters, const std::string& keys);

}  // namespace kolvare
