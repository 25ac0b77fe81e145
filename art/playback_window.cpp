// A window is a few thousand cells, so it is copied whole at every Take: the changed box then
// costs one comparison a cell, and the screen never shares memory with a grid that drops rows.
#include "art/playback_window.h"

#include <algorithm>

namespace kolvare {
namespace {

void Widen(CellBox& box, int column, int row) {
  if (box.Empty()) {
    box = {column, row, column, row};
    return;
  }
  box.firstColumn = std::min(box.firstColumn, column);
  box.lastColumn = std::max(box.lastColumn, column);
  box.lastRow = row;  // rows are visited in order
}

}  // namespace

PlaybackWindow::PlaybackWindow(int width, int rows) : rows_(rows), screen_{ArtGrid(width, rows)} {
  for (int row = 0; row < rows_; ++row) screen_.grid.Fill(row, 0, screen_.grid.Width() - 1, {});
}

void PlaybackWindow::TakeLooks(const ArtPicture& picture) {
  screen_.iceColours = picture.iceColours;
  screen_.palette = picture.palette;
  screen_.ownPalette = picture.ownPalette;
  screen_.characterSet = picture.characterSet;
  if (screen_.font.name != picture.font.name || screen_.font.characters != picture.font.characters)
    screen_.font = picture.font;
  screen_.letterSpacing = picture.letterSpacing;
  screen_.aspect = picture.aspect;
  screen_.unreadable = picture.unreadable;
}

bool PlaybackWindow::Take(const ArtPicture& picture, int cursorRow) {
  TakeLooks(picture);
  top_ = TopFor(cursorRow);
  changed_ = {};
  const int width = screen_.grid.Width();
  const int columns = std::min(width, picture.grid.Width());
  const int height = std::min(picture.grid.Height(), picture.grid.RowLimit());
  for (int row = 0; row < rows_; ++row) {
    const int pictureRow = top_ + row;
    const ArtCell* from = pictureRow < height ? picture.grid.RowOrNull(pictureRow) : nullptr;
    ArtCell* to = screen_.grid.WritableRow(row);
    for (int column = 0; column < width; ++column) {
      const ArtCell cell = from != nullptr && column < columns ? from[column] : ArtCell{};
      if (to[column] == cell) continue;
      to[column] = cell;
      Widen(changed_, column, row);
    }
  }
  return !changed_.Empty();
}

bool BlinksAnywhere(const ArtPicture& picture, IceColours ice, int firstRow, int rows) {
  if (ice != IceColours::Blink) return false;
  const int height = std::min(picture.grid.Height(), picture.grid.RowLimit());
  const int last = static_cast<int>(std::min<long long>(height, 0LL + firstRow + rows));
  for (int row = std::max(firstRow, 0); row < last; ++row) {
    const ArtCell* cells = picture.grid.RowOrNull(row);
    if (cells == nullptr) continue;
    for (int column = 0; column < picture.grid.Width(); ++column)
      if (cells[column].Blink()) return true;
  }
  return false;
}

}  // namespace kolvare
