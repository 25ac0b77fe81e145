#include "pack/content_window.h"

#include <bit>

namespace kolvare {

ContentWindow::ContentWindow(std::uint64_t size, const StreamRules& rules, const ContentSink& sink)
    : size_(size),
      reach_(rules.window),
      zerosBeforeStart_(rules.zerosBeforeStart),
      sink_(sink),
      ring_(std::bit_ceil(rules.window)),
      mask_(ring_.size() - 1) {}

void ContentWindow::Preset(std::span<const std::uint8_t> history) {
  const std::size_t start = ring_.size() - history.size();
  for (std::size_t index = 0; index < history.size(); ++index)
    ring_[start + index] = history[index];
}

void ContentWindow::Copy(std::uint32_t distance, std::uint32_t length) {
  if (distance == 0 || distance > reach_) throw StreamFault{"a copy reaches back past the window"};
  if (distance > produced_ && !zerosBeforeStart_)
    throw StreamFault{"a copy reaches back before the content's start"};
  if (length > size_ - produced_) throw StreamFault{"a copy runs past the stated size"};
  // Kept in locals: a byte stored through the ring could be any of the members, as far as the
  // compiler knows.
  std::uint8_t* const ring = ring_.data();
  const std::uint64_t mask = mask_;
  for (std::uint64_t at = produced_; length > 0; --length) {
    ring[at & mask] = ring[(at - distance) & mask];
    produced_ = ++at;
    if ((at & mask) == 0) Flush();
  }
}

void ContentWindow::Flush() {
  if (produced_ == flushed_) return;
  const std::span<const std::uint8_t> piece(ring_.data() + (flushed_ & mask_),
                                            produced_ - flushed_);
  flushed_ = produced_;
  if (!sink_(piece)) throw SinkStopped{};
}

}  // namespace kolvare
