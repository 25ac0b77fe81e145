// A batch holds up to 64 Ki cells and at most four exist, so the rows in flight cost about 2 MiB
// however wide the picture; the text goes out 64 KiB at a time. The thread is started with the
// first row taken, when the picture's width is settled too.
#include "app/commands/text_printer.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::size_t kTextBytes = 64 * 1024;
constexpr int kBatchCells = 64 * 1024;
constexpr int kMostBatches = 4;

}  // namespace

TextPrinter::~TextPrinter() {
  Stop();
}

void TextPrinter::Take(const ArtPicture& picture, int endRow) {
  if (taken_ >= endRow) return;
  if (!thread_.joinable()) Start(picture);
  for (; taken_ < endRow; ++taken_) {
    if (!filling_) filling_ = FreeBatch();
    Batch& batch = *filling_;
    const auto row = static_cast<std::size_t>(batch.rows);
    const ArtCell* cells = picture.grid.RowOrNull(taken_);
    batch.written[row] = cells != nullptr;
    if (cells != nullptr)
      std::copy(cells, cells + width_,
                batch.cells.begin() + static_cast<std::ptrdiff_t>(row) * width_);
    if (++batch.rows == rowsPerBatch_) Send();
  }
}

void TextPrinter::Finish() {
  if (!thread_.joinable()) return;  // nothing was taken
  if (filling_) Send();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (failure_) std::rethrow_exception(failure_);
}

void TextPrinter::Start(const ArtPicture& picture) {
  width_ = picture.grid.Width();
  rowsPerBatch_ = std::max(1, kBatchCells / width_);
  thread_ = std::thread([this, &picture] { WriteBatches(picture); });
}

void TextPrinter::Send() {
  {
    std::lock_guard lock(mutex_);
    full_.push_back(std::move(filling_));
  }
  changed_.notify_all();
}

std::unique_ptr<TextPrinter::Batch> TextPrinter::FreeBatch() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !free_.empty() || batches_ < kMostBatches || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  if (!free_.empty()) {
    std::unique_ptr<Batch> batch = std::move(free_.back());
    free_.pop_back();
    return batch;
  }
  ++batches_;
  auto batch = std::make_unique<Batch>();
  batch->cells.resize(static_cast<std::size_t>(rowsPerBatch_) * static_cast<std::size_t>(width_));
  batch->written.resize(static_cast<std::size_t>(rowsPerBatch_));
  return batch;
}

void TextPrinter::WriteBatches(const ArtPicture& picture) {
  try {
    PictureTextWriter writer(picture, depth_);
    std::string text;
    bool abandoned = false;
    for (;;) {
      std::unique_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_.empty() || closed_ || abandoned_; });
        abandoned = abandoned_;
        if (abandoned || full_.empty()) break;
        batch = std::move(full_.front());
        full_.pop_front();
      }
      for (int row = 0; row < batch->rows; ++row) {
        const bool written = batch->written[static_cast<std::size_t>(row)];
        writer.AppendCells(text, batch->cells.data() + static_cast<std::ptrdiff_t>(row) * width_,
                           written ? width_ : 0);
        if (text.size() >= kTextBytes) {
          run_.Write(text);
          text.clear();
        }
      }
      batch->rows = 0;
      {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(batch));
      }
      changed_.notify_all();
    }
    if (!abandoned) run_.Write(text);
  } catch (...) {
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    changed_.notify_all();
  }
}

void TextPrinter::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

}  // namespace kolvare
