// Pages start at a multiple of the page's size, so moving within a page never moves the tiles,
// and each tile's image is sent to the terminal once for as long as its page is shown.
#include "app/screens/thumbnail_grid.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr int kTileColumns = 20;
// The first screen's shape, 640x400 pixels: a tile's image is 5/8 as tall as it is wide.
constexpr int kShapeAcross = 8;
constexpr int kShapeDown = 5;
constexpr std::uint8_t kRowAttribute = 0x07;
constexpr std::uint8_t kBarAttribute = 0x70;
constexpr std::uint8_t kCursorAttribute = 0x1F;

std::string CursorText(const PackList& list) {
  const std::optional<std::size_t> row = list.CurrentRow();
  if (!row) return " no file";
  std::string text = " " + list.Name(*row);
  if (const PackFields* fields = list.Fields(*row); fields != nullptr && fields->hasRecord)
    text += "  " + fields->title + "  " + fields->author + "  " + fields->group;
  return text;
}

}  // namespace

GridLayout::GridLayout(int columns, int rows, int pixelWidth, int pixelHeight)
    : cellWidth(columns > 0 ? pixelWidth / columns : 0),
      cellHeight(rows > 0 ? pixelHeight / rows : 0) {
  across = std::max(1, columns / kTileColumns);
  tileColumns = std::max(2, columns / across);
  const int imageHeight = (tileColumns - 1) * cellWidth * kShapeDown / kShapeAcross;
  imageRows = cellHeight > 0 ? std::max(1, (imageHeight + cellHeight - 1) / cellHeight) : 1;
  down = std::max(1, (rows - 2) / (imageRows + 1));
}

TileRequest GridLayout::Request(ImageKind kind, int colourRegisters) const {
  return {(tileColumns - 1) * cellWidth, imageRows * cellHeight, kind, colourRegisters};
}

GridLayout GridFor(const Console& console) {
  const ScreenSize size = console.TerminalSize();
  return GridLayout(std::max(size.columns, 1), std::max(size.rows, 1), size.pixelWidth,
                    size.pixelHeight);
}

void DrawGrid(Console& console, const PackList& list, ThumbnailLoader& loader, ImageKind kind,
              int colourRegisters, const std::string& keys) {
  ScreenPage page = PageForScreen(console);
  const GridLayout layout = GridFor(console);
  const TileRequest tile = layout.Request(kind, colourRegisters);
  const auto perPage = static_cast<std::size_t>(layout.PerPage());
  const std::size_t first = list.CurrentIndex() / perPage * perPage;
  const std::size_t count =
      std::min(perPage, list.ShownCount() - std::min(first, list.ShownCount()));
  std::vector<std::size_t> rows;
  for (std::size_t index = first; index < std::min(first + 2 * perPage, list.ShownCount()); ++index)
    rows.push_back(list.RowAt(index));
  loader.Show(rows, tile);

  for (int row = 1; row <= page.Rows(); ++row) page.FillRow(row, kRowAttribute);
  page.FillRow(1, kBarAttribute);
  page.WriteText(1, 1, CursorText(list), kBarAttribute, page.Columns());
  std::vector<PictureImage> tiles;
  for (std::size_t slot = 0; slot < count; ++slot) {
    const int column = layout.Column(static_cast<int>(slot));
    const int top = layout.Row(static_cast<int>(slot));
    const std::size_t row = rows[slot];
    const bool isCursor = first + slot == list.CurrentIndex();
    page.WriteText(column, top + layout.imageRows, list.Name(row),
                   isCursor ? kCursorAttribute : kRowAttribute, layout.tileColumns - 1);
    const std::shared_ptr<const std::string> image = loader.Tile(row);
    if (!image) {
      page.WriteText(column, top, "\u00B7\u00B7\u00B7", kRowAttribute, 3);
    } else if (image->empty()) {
      page.WriteText(column, top, "no picture", kRowAttribute, layout.tileColumns - 1);
    } else {
      tiles.push_back({tile.kind, *image, static_cast<int>(row) + 1, column, top});
    }
  }
  page.FillRow(page.Rows(), kBarAttribute);
  page.WriteText(1, page.Rows(), keys, kBarAttribute, page.Columns());
  ShowPage(console, page);
  console.Screen().picture.tiles = std::move(tiles);
}

}  // namespace kolvare
