// A full screen of the program's own views (the pack list, the whole record): cells of a Unicode
// glyph and a text attribute, so a file name shows whole in UTF-8 and a record's bytes as their
// code page 437 glyphs. A view draws a page and shows it over the screen below, which the
// full-screen loop (full_screen.h) saves first and gives back exactly when the view leaves.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace kolvare {

struct PageCell {
  char32_t glyph = U' ';
  std::uint8_t attribute = kNormalAttribute;
};

// Every write is clipped to the page: a view lays itself out for 80x25 and draws the same on a
// terminal of any size, down to 1x1, showing what fits.
class ScreenPage {
 public:
  ScreenPage(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // 1-based, column first; the cell must lie on the page.
  const PageCell& At(int column, int row) const;

  // Writes UTF-8 `text` from `column` in at most `width` cells, the rest of them blank; a text
  // that does not fit ends in "…". Returns the cells the text took.
  int WriteText(int column, int row, std::string_view text, std::uint8_t attribute, int width);
  // Code page 437 bytes as their screen glyphs (00h blank), in exactly `bytes.size()` cells.
  void WriteBytes(int column, int row, std::span<const std::uint8_t> bytes, std::uint8_t attribute);
  // `count` blank cells from `column`.
  void Fill(int column, int row, int count, std::uint8_t attribute);
  void FillRow(int row, std::uint8_t attribute) { Fill(1, row, columns_, attribute); }
  void SetAttribute(int column, int row, std::uint8_t attribute);

 private:
  bool OnPage(int column, int row) const {
    return column >= 1 && column <= columns_ && row >= 1 && row <= rows_;
  }
  PageCell& CellAt(int column, int row);

  int columns_;
  int rows_;
  std::vector<PageCell> cells_;
};

// A page of the terminal's size.
ScreenPage PageForScreen(const Console& console);
// Puts `page` on the whole terminal.
void ShowPage(Console& console, const ScreenPage& page);

}  // namespace kolvare
