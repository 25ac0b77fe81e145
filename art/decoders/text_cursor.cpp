// Every position change goes through MoveTo, the one place that keeps the cursor in the grid.
#include "art/decoders/text_cursor.h"

#include <algorithm>

namespace kolvare {

void TextCursor::FetchRow() {
  cells_ = grid_.WritableRow(row_);
  cellsRow_ = row_;
}

void TextCursor::LineFeed() {
  MoveTo(0, row_ + 1LL);
}

void TextCursor::Tab() {
  MoveTo((column_ / 8 + 1) * 8LL, row_);
}

void TextCursor::MoveTo(long long column, long long row) {
  column_ = static_cast<int>(std::clamp<long long>(column, 0, grid_.Width() - 1));
  row_ = static_cast<int>(std::clamp<long long>(row, 0, grid_.RowLimit()));
}

void TextCursor::EraseLine(EraseSpan span, const ArtCell& pen) {
  if (row_ >= grid_.RowLimit()) return;  // nothing is kept there to erase
  const int first = span == EraseSpan::ToEnd ? column_ : 0;
  const int last = span == EraseSpan::FromStart ? column_ : grid_.Width() - 1;
  ArtCell blank = pen;
  blank.SetGlyph(' ');
  grid_.Fill(row_, first, last, blank);
}

void TextCursor::EraseDisplay(EraseSpan span, const ArtCell& pen) {
  cellsRow_ = -1;
  switch (span) {
    case EraseSpan::ToEnd:
      grid_.EraseRows(row_ + 1, grid_.RowLimit() - 1);
      break;
    case EraseSpan::FromStart:
      grid_.EraseRows(0, row_ - 1);
      break;
    case EraseSpan::Whole:
      grid_.EraseRows(0, grid_.RowLimit() - 1);
      MoveTo(0, 0);
      return;
  }
  EraseLine(span, pen);
}

}  // namespace kolvare
