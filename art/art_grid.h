// The cells of a picture as its format lays them out: `Width` columns and as many rows as the
// picture reaches, up to a limit that keeps the grid, with its bookkeeping, within a fixed budget
// (kGridBudgetBytes) whatever the file. ArtCells live in blocks allocated on first write, so a row
// never written costs nothing and reads as a blank cell; erasing rows touches only the rows
// written since, so no input makes the interpreter redo work in proportion to the grid's size.
// A reader taking rows as they settle releases them, and their blocks serve rows further down.
// Positions are 0-based, column first.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "art/art_cell.h"
#include "art/row_set.h"

namespace kolvare {

inline constexpr std::size_t kGridBudgetBytes = 32 * 1024 * 1024;
inline constexpr int kMostWidth = 65535;  // XBin's widest
// As many rows as the budget allows; a caller wanting only the first screen asks for fewer.
inline constexpr int kRowsWithinBudget = 1 << 30;

class ArtGrid {
 public:
  // `width` is clamped to 1-65535; the rows kept are `rowLimit` or the budget's, the fewer.
  ArtGrid(int width, int rowLimit);

  int Width() const { return width_; }
  // The rows the picture reaches: down to the last row written, or the height its header gave.
  int Height() const { return height_; }
  int RowLimit() const { return rowLimit_; }
  // Whether the picture went on past the rows kept; what lay below is dropped.
  bool RowsCut() const { return rowsCut_; }
  // The rows kept are fewer than the caller asked for: the limit is the budget's.
  bool LimitedByBudget() const { return limitedByBudget_; }
  std::size_t AllocatedBytes() const {
    return cellBytes_ + written_.Bytes() +
           (blocks_.capacity() + spareBlocks_.capacity()) * sizeof(blocks_[0]);
  }

  const ArtCell& At(int column, int row) const;
  // The `Width` cells of a row, for a reader going along it; nullptr for a row that reads blank
  // (never written, or outside the rows kept).
  const ArtCell* RowOrNull(int row) const;
  // Writes cells [firstColumn, lastColumn] of a row. A row at or past the limit is not kept:
  // it marks the grid as cut instead.
  void Fill(int row, int firstColumn, int lastColumn, ArtCell cell);
  void Put(int column, int row, ArtCell cell);
  // The cells of a kept row, to be written directly; the row counts as written from here on.
  // Past the limit there are none (nullptr), and the grid is marked as cut.
  ArtCell* WritableRow(int row);
  // Rows [firstRow, lastRow] become blank, as if never written; the height then ends above them
  // when nothing below them remains.
  void EraseRows(int firstRow, int lastRow);
  // The picture is at least `height` rows tall, written or not (a header said so).
  void ReachHeight(int height);
  // Rows above `row` are done with: a reader has taken them and nothing will draw there again.
  // Their memory goes back to be used for rows further down, so a picture read from top to bottom
  // holds only a few blocks at a time; they read blank, and drawing on them draws nothing.
  void ReleaseRowsAbove(int row);

 private:
  // Inline as far as a block that exists: the cursor comes here at every row it draws on.
  ArtCell* RowCells(int row) {
    const auto index = static_cast<std::size_t>(row >> blockShift_);
    if (index < blocks_.size() && blocks_[index]) return &blocks_[index][RowInBlock(row)];
    return NewRowCells(row);
  }
  // RowCells of a row whose block is made first.
  ArtCell* NewRowCells(int row);
  int RowsPerBlock() const { return 1 << blockShift_; }
  std::size_t WholeBlockCells() const {
    return static_cast<std::size_t>(RowsPerBlock()) * static_cast<std::size_t>(width_);
  }
  std::size_t RowInBlock(int row) const {
    return static_cast<std::size_t>(row & (RowsPerBlock() - 1)) * static_cast<std::size_t>(width_);
  }

  int width_;
  int rowLimit_;
  int blockShift_;
  int height_ = 0;
  bool rowsCut_ = false;
  bool limitedByBudget_ = false;
  std::size_t cellBytes_ = 0;
  std::size_t
      blockCount_;  // the blocks the rows kept need; only those up to the last written exist
  std::vector<std::unique_ptr<ArtCell[]>> blocks_;
  std::vector<std::unique_ptr<ArtCell[]>> spareBlocks_;  // released, whole-sized, to be reused
  int releasedRows_ = 0;                                 // rows above it are released
  RowSet written_;
};

}  // namespace kolvare
