// The screen of a terminal showing a picture as it arrives: the picture's width and a fixed number
// of rows (25, the DOS screen's), following the interpreter's cursor down as a terminal scrolls
// when the cursor passes its bottom row, and back up when the drawing goes back to the top (an
// ANSiMation redrawing at home). The window is taken from the interpreter's own picture at the
// bytes fed so far, so what it shows is that picture, cell for cell.
//
//   PlaybackWindow window(settings.width);
//   art.Feed(slice);
//   if (window.Take(art.Picture(), art.CursorRow())) Show(window.Screen());
#pragma once

#include "art/art_picture.h"

namespace kolvare {

inline constexpr int kPlaybackRows = 25;
// The VGA's text mode runs at 70 frames a second and blinks at 1/32 of that: 16 frames on, 16 off.
inline constexpr int kVgaFrameRate = 70;
inline constexpr int kBlinkPhaseFrames = 16;

// Cells [firstColumn, lastColumn] x [firstRow, lastRow] of the window, inclusive; empty when
// lastRow < firstRow.
struct CellBox {
  int firstColumn = 0;
  int firstRow = 0;
  int lastColumn = -1;
  int lastRow = -1;
  bool Empty() const { return lastRow < firstRow; }
};

class PlaybackWindow {
 public:
  explicit PlaybackWindow(int width, int rows = kPlaybackRows);

  // The first picture row the window shows when the cursor is on `cursorRow`.
  int TopFor(int cursorRow) const { return cursorRow < rows_ ? 0 : cursorRow - rows_ + 1; }
  // Copies the window of `picture` (its colours, font and cells) into the screen and answers
  // whether any cell changed. Blinking is the printer's: the cells keep their blink bit.
  bool Take(const ArtPicture& picture, int cursorRow);
  // The window as a picture of exactly its rows, blank below the picture's end.
  const ArtPicture& Screen() const { return screen_; }
  int Top() const { return top_; }
  // The cells the last Take changed.
  const CellBox& Changed() const { return changed_; }

 private:
  void TakeLooks(const ArtPicture& picture);

  int rows_;
  int top_ = 0;
  ArtPicture screen_;
  CellBox changed_;
};

// Whether any cell of `picture` blinks where `ice` says bit 7 blinks: a cell of `rows` rows from
// `firstRow` has the blink bit.
bool BlinksAnywhere(const ArtPicture& picture, IceColours ice, int firstRow = 0,
                    int rows = 1 << 30);

}  // namespace kolvare
