// The whole terminal as a full-screen picture view draws it: as many cells as the terminal has,
// each a Unicode glyph in a foreground and background of the screen's colours (one of the 16, or
// 24-bit), blinking or not. While `shown`, the terminal shows this instead of the 80x25 text
// screen, which stays as it was underneath; hiding it gives that screen back exactly. An image
// may lie over the picture rows, for a terminal that shows images.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/screen_colour.h"

namespace kolvare {

struct PictureCell {
  char32_t glyph = U' ';
  ScreenColour foreground = ScreenColour::Indexed(7);
  ScreenColour background = ScreenColour::Indexed(0);
  bool blink = false;
  friend bool operator==(const PictureCell&, const PictureCell&) = default;
};

// The images a terminal shows inline, as it answered when asked: kitty's graphics protocol, DEC
// sixel, or none.
enum class ImageKind { None, Kitty, Sixel };

// An image over the view's cells: the bytes that draw it with its top left corner at a cell
// (1-based, column first), ready for the terminal kind, and a serial that changes whenever they
// do, so each is sent once.
struct PictureImage {
  ImageKind kind = ImageKind::None;
  std::string sequence;
  int serial = 0;
  int column = 1;
  int row = 1;
  friend bool operator==(const PictureImage& one, const PictureImage& other) {
    return one.kind == other.kind && one.serial == other.serial && one.column == other.column &&
           one.row == other.row;
  }
};

struct PictureScreen {
  bool shown = false;
  // Shown over the picture rows when its kind is not None; their cells are then blank.
  PictureImage image;
  // Smaller images laid over a page's cells (blank under them), each where it says; a page lays
  // them anew after its cells, so a new size or another view starts without them.
  std::vector<PictureImage> tiles;
  int columns = 0;
  int rows = 0;
  std::vector<PictureCell> cells;
  // Draws the view again for a terminal of a new size; the terminal calls it on a resize.
  std::function<void(int columns, int rows)> redraw;

  // Blank cells of the new size.
  void Resize(int newColumns, int newRows) {
    columns = newColumns;
    rows = newRows;
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
    tiles.clear();
  }
  // 1-based, column first, as on the text screen.
  PictureCell& At(int column, int row) {
    return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column - 1)];
  }
  const PictureCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column - 1)];
  }
};

}  // namespace kolvare
