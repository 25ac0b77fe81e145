// The cursor of a text picture (ANSI or ASCII) and what moves or draws at it. The cursor never
// leaves the grid: columns stay within the width and rows within the rows kept, plus the one row
// just below them, where the cursor may wait; a glyph drawn there marks the picture as cut.
// Drawing in the last column wraps at once, as the DOS screen does.
#pragma once

#include <cstdint>

#include "art/art_grid.h"

namespace kolvare {

enum class EraseSpan { ToEnd, FromStart, Whole };

class TextCursor {
 public:
  explicit TextCursor(ArtGrid& grid) : grid_(grid), width_(grid.Width()) {}

  int Column() const { return column_; }
  int Row() const { return row_; }

  // Inline: every glyph outside a run of text comes here.
  void Draw(std::uint8_t glyph, const ArtCell& pen) {
    if (cellsRow_ != row_) FetchRow();
    if (cells_ != nullptr) {  // none below the rows kept: the grid is cut
      ArtCell& cell = cells_[column_];
      cell = pen;
      cell.SetGlyph(glyph);
    }
    if (++column_ == width_) MoveTo(0, row_ + 1LL);
  }
  // Draws glyphs from `bytes` while `drawn` says a byte is one, up to `count` bytes and the end
  // of the cursor's row; returns how many it took (at least one: the first byte is drawn), so a
  // caller drawing a run of text goes a row at a time, not a glyph at a time.
  template <typename Drawn>
  std::size_t DrawRun(const char* bytes, std::size_t count, Drawn drawn, const ArtCell& pen) {
    if (cellsRow_ != row_) FetchRow();
    const std::size_t room = static_cast<std::size_t>(width_ - column_);
    const std::size_t most = count < room ? count : room;
    std::size_t taken = 1;
    if (cells_ != nullptr) {  // each glyph drawn as it is found, in a copy of the pen read once
      ArtCell* const cells = cells_ + column_;
      const ArtCell colours = pen;
      cells[0] = colours.WithGlyph(static_cast<std::uint8_t>(bytes[0]));
      for (; taken < most && drawn(static_cast<std::uint8_t>(bytes[taken])); ++taken)
        cells[taken] = colours.WithGlyph(static_cast<std::uint8_t>(bytes[taken]));
    } else {
      while (taken < most && drawn(static_cast<std::uint8_t>(bytes[taken]))) ++taken;
    }
    column_ += static_cast<int>(taken);
    if (column_ == width_) MoveTo(0, row_ + 1LL);
    return taken;
  }
  void CarriageReturn() { column_ = 0; }
  // To column 0 of the next row: art made on Unix ends its lines with LF alone.
  void LineFeed();
  // To the next multiple of 8, at most the last column.
  void Tab();
  // Clamped into the grid; large or negative amounts are fine.
  void MoveTo(long long column, long long row);
  void MoveBy(long long columns, long long rows) { MoveTo(column_ + columns, row_ + rows); }

  // Cells of the cursor's row become blanks in the pen's colours.
  void EraseLine(EraseSpan span, const ArtCell& pen);
  // The line part as EraseLine; the rows below (ToEnd) or above (FromStart) become empty canvas,
  // whatever the colour. Whole empties every row and homes the cursor, as DOS's ANSI driver does.
  void EraseDisplay(EraseSpan span, const ArtCell& pen);

 private:
  void FetchRow();

  ArtGrid& grid_;
  int width_;
  int column_ = 0;
  int row_ = 0;
  // The cursor row's cells, fetched once per row rather than once per glyph; erasing rows
  // forgets them, since the rows erased no longer count as written.
  int cellsRow_ = -1;
  ArtCell* cells_ = nullptr;
};

}  // namespace kolvare
