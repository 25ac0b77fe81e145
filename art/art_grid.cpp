// Blocks of about 16 KiB, a power of two rows each so a row's block is a shift away: small enough
// that a short picture or a first screen costs little (its blank cells are all written when the
// block is made), large enough that a full grid is a few thousand allocations. The last block holds
// only the rows under the limit, and each row is charged its cells plus 9 bytes: at most a block
// pointer of its own (the widest rows have a block each) and its bit in the written-rows set, so
// what is allocated never passes the budget.
#include "art/art_grid.h"

#include <algorithm>
#include <bit>

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 16 * 1024;
constexpr std::size_t kMostSpareBlocks = 2;  // enough for rows released as fast as they are drawn
constexpr ArtCell kBlank{};

constexpr std::size_t kRowBookkeepingBytes = 9;
constexpr std::size_t kFixedBookkeepingBytes = 64;  // the written-rows set rounded up to words

int RowsInBudget(int width) {
  const std::size_t rowBytes =
      sizeof(ArtCell) * static_cast<std::size_t>(width) + kRowBookkeepingBytes;
  return static_cast<int>((kGridBudgetBytes - kFixedBookkeepingBytes) / rowBytes);
}

// The most rows of `width` a block holds, as a power of two.
int BlockShift(int width) {
  const std::size_t rows = kBlockBytes / (sizeof(ArtCell) * static_cast<std::size_t>(width));
  return std::bit_width(std::max<std::size_t>(rows, 1)) - 1;
}

// Cells set to one cell, a word at a time: filled as cells, each is stored on its own, where
// words go out several to a store. Erasing to the end of a line, as every frame of an ANSiMation
// does, comes here.
void FillCells(ArtCell* cells, std::size_t count, ArtCell cell) {
  using Word [[gnu::may_alias]] = std::uint64_t;
  static_assert(sizeof(Word) == sizeof(ArtCell));
  const auto word = std::bit_cast<Word>(cell);
  auto* const words = reinterpret_cast<Word*>(cells);
  for (std::size_t at = 0; at < count; ++at) words[at] = word;
}

}  // namespace

ArtGrid::ArtGrid(int width, int rowLimit)
    : width_(std::clamp(width, 1, kMostWidth)),
      rowLimit_(std::clamp(rowLimit, 0, RowsInBudget(width_))),
      blockShift_(BlockShift(width_)),
      blockCount_(static_cast<std::size_t>((rowLimit_ + RowsPerBlock() - 1) / RowsPerBlock())),
      written_(rowLimit_) {
  limitedByBudget_ = rowLimit > rowLimit_;
}

const ArtCell& ArtGrid::At(int column, int row) const {
  if (column < 0 || column >= width_) return kBlank;
  const ArtCell* cells = RowOrNull(row);
  return cells != nullptr ? cells[column] : kBlank;
}

const ArtCell* ArtGrid::RowOrNull(int row) const {
  if (row < releasedRows_ || row >= rowLimit_) return nullptr;
  const auto index = static_cast<std::size_t>(row >> blockShift_);
  if (index >= blocks_.size() || !blocks_[index]) return nullptr;
  return &blocks_[index][RowInBlock(row)];
}

ArtCell* ArtGrid::NewRowCells(int row) {
  const auto index = static_cast<std::size_t>(row >> blockShift_);
  if (index >= blocks_.size()) {
    // Grown by doubling, never past the blocks the limit needs, so the bookkeeping stays within
    // what each row is charged.
    blocks_.reserve(std::min(blockCount_, std::max(index + 1, 2 * blocks_.size())));
    blocks_.resize(index + 1);
  }
  auto& block = blocks_[index];
  if (!block) {
    const int firstRow = row >> blockShift_ << blockShift_;
    const auto cells =
        static_cast<std::size_t>(std::min(RowsPerBlock(), rowLimit_ - firstRow)) * width_;
    if (cells == WholeBlockCells() && !spareBlocks_.empty()) {
      block = std::move(spareBlocks_.back());
      spareBlocks_.pop_back();
      FillCells(block.get(), cells, kBlank);
    } else {
      block = std::make_unique<ArtCell[]>(cells);
      cellBytes_ += cells * sizeof(ArtCell);
    }
  }
  return &block[RowInBlock(row)];
}

void ArtGrid::Put(int column, int row, ArtCell cell) {
  if (column < 0 || column >= width_) return;
  if (ArtCell* cells = WritableRow(row)) cells[column] = cell;
}

ArtCell* ArtGrid::WritableRow(int row) {
  if (row >= rowLimit_) {
    rowsCut_ = true;
    return nullptr;
  }
  if (row < releasedRows_) return nullptr;
  written_.Insert(row);
  height_ = std::max(height_, row + 1);
  return RowCells(row);
}

void ArtGrid::Fill(int row, int firstColumn, int lastColumn, ArtCell cell) {
  firstColumn = std::max(firstColumn, 0);
  lastColumn = std::min(lastColumn, width_ - 1);
  if (firstColumn > lastColumn) return;
  if (ArtCell* cells = WritableRow(row))
    FillCells(cells + firstColumn, static_cast<std::size_t>(lastColumn - firstColumn + 1), cell);
}

void ArtGrid::EraseRows(int firstRow, int lastRow) {
  firstRow = std::max(firstRow, releasedRows_);
  lastRow = std::min(lastRow, rowLimit_ - 1);
  if (firstRow > lastRow) return;
  written_.TakeEach(firstRow, lastRow, [this](int row) {
    ArtCell* cells = RowCells(row);
    FillCells(cells, static_cast<std::size_t>(width_), kBlank);
  });
  if (lastRow >= height_ - 1) height_ = std::min(height_, firstRow);
}

void ArtGrid::ReachHeight(int height) {
  if (height > rowLimit_) rowsCut_ = true;
  height_ = std::max(height_, std::min(height, rowLimit_));
}

void ArtGrid::ReleaseRowsAbove(int row) {
  row = std::clamp(row, releasedRows_, rowLimit_);
  written_.TakeEach(releasedRows_, row - 1, [](int) {});
  // Only blocks wholly above `row` go; the one holding it stays for the rows below.
  const auto firstKept = std::min(static_cast<std::size_t>(row >> blockShift_), blocks_.size());
  for (auto index = static_cast<std::size_t>(releasedRows_ >> blockShift_); index < firstKept;
       ++index) {
    std::unique_ptr<ArtCell[]>& block = blocks_[index];
    if (!block) continue;
    if (spareBlocks_.size() < kMostSpareBlocks) {
      spareBlocks_.push_back(std::move(block));  // whole: a short last one never goes
    } else {
      block.reset();
      cellBytes_ -= WholeBlockCells() * sizeof(ArtCell);
    }
  }
  releasedRows_ = row;
}

}  // namespace kolvare
