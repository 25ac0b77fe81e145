// Blocks of about 64 KiB: small enough that a short picture or a first screen costs little,
// large enough that a full grid is a few hundred allocations. The last block holds only the rows
// under the limit, and a row is charged one byte more than its cells for the written-rows set
// (which needs an eighth of that), so what is allocated never passes the budget.
#include "art/art_grid.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
const Cell kBlank{};

int RowsInBudget(int width) {
  return static_cast<int>(kGridBudgetBytes / (sizeof(Cell) * static_cast<std::size_t>(width) + 1));
}

}  // namespace

ArtGrid::ArtGrid(int width, int rowLimit)
    : width_(std::clamp(width, 1, kMostWidth)),
      rowLimit_(std::clamp(rowLimit, 0, RowsInBudget(width_))),
      rowsPerBlock_(static_cast<int>(std::max<std::size_t>(
          1, kBlockBytes / (sizeof(Cell) * static_cast<std::size_t>(width_))))),
      blocks_(static_cast<std::size_t>((rowLimit_ + rowsPerBlock_ - 1) / rowsPerBlock_)),
      written_(rowLimit_) {}

const Cell& ArtGrid::At(int column, int row) const {
  if (column < 0 || column >= width_ || row < 0 || row >= rowLimit_) return kBlank;
  const auto& block = blocks_[static_cast<std::size_t>(row / rowsPerBlock_)];
  if (!block) return kBlank;
  return block[static_cast<std::size_t>(row % rowsPerBlock_) * width_ + column];
}

Cell* ArtGrid::RowCells(int row) {
  auto& block = blocks_[static_cast<std::size_t>(row / rowsPerBlock_)];
  if (!block) {
    const int firstRow = row / rowsPerBlock_ * rowsPerBlock_;
    const auto cells =
        static_cast<std::size_t>(std::min(rowsPerBlock_, rowLimit_ - firstRow)) * width_;
    block = std::make_unique<Cell[]>(cells);
    cellBytes_ += cells * sizeof(Cell);
  }
  return &block[static_cast<std::size_t>(row % rowsPerBlock_) * width_];
}

void ArtGrid::Fill(int row, int firstColumn, int lastColumn, Cell cell) {
  if (row < 0) return;
  if (row >= rowLimit_) {
    rowsCut_ = true;
    return;
  }
  firstColumn = std::max(firstColumn, 0);
  lastColumn = std::min(lastColumn, width_ - 1);
  if (firstColumn > lastColumn) return;
  Cell* cells = RowCells(row);
  std::fill(cells + firstColumn, cells + lastColumn + 1, cell);
  written_.Insert(row);
  height_ = std::max(height_, row + 1);
}

void ArtGrid::EraseRows(int firstRow, int lastRow) {
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, rowLimit_ - 1);
  if (firstRow > lastRow) return;
  written_.TakeEach(firstRow, lastRow, [this](int row) {
    Cell* cells = RowCells(row);
    std::fill(cells, cells + width_, kBlank);
  });
  if (lastRow >= height_ - 1) height_ = std::min(height_, firstRow);
}

void ArtGrid::ReachHeight(int height) {
  if (height > rowLimit_) rowsCut_ = true;
  height_ = std::max(height_, std::min(height, rowLimit_));
}

}  // namespace kolvare
