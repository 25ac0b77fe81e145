#include "pack/content_window.h"

#include "pack/stream_fault.h"

namespace kolvare {

void ContentWindow::Put(std::uint8_t byte) {
  if (written_ == size_) throw StreamFault{"the data runs past the stated size"};
  bytes_[position_] = byte;
  ++written_;
  if (++position_ == kSize) {
    Flush();
    position_ = 0;
    flushed_ = 0;
  }
}

void ContentWindow::Copy(std::size_t distance, std::size_t length) {
  if (length > Left()) throw StreamFault{"the data runs past the stated size"};
  for (; length > 0; --length) Put(Back(distance));
}

void ContentWindow::Flush() {
  if (position_ == flushed_) return;
  const std::span<const std::uint8_t> piece(bytes_.data() + flushed_, position_ - flushed_);
  flushed_ = position_;
  if (!sink_(piece)) throw SinkStopped{};
}

}  // namespace kolvare
