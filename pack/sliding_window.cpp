// The ring is flushed each time half of it is new, always from a half's start, so every flush is
// one contiguous piece and the other half still holds a whole window of earlier content.
#include "pack/sliding_window.h"

#include <cassert>
#include <span>

namespace kolvare {

SlidingWindow::SlidingWindow(std::uint64_t size, std::uint32_t reach, const ContentSink& sink)
    : size_(size), reach_(reach), sink_(sink), ring_(kRing) {
  assert(reach <= kLongestReach);
}

void SlidingWindow::Put(std::uint8_t byte) {
  assert(!Done());
  ring_[produced_ % kRing] = byte;
  if (++produced_ - flushed_ == kRing / 2) Flush();
}

std::string SlidingWindow::Copy(std::uint32_t distance, std::uint32_t length) {
  if (distance == 0 || distance > reach_) return "a copy reaches back past the window";
  if (distance > produced_) return "a copy reaches back before the content's start";
  if (length > size_ - produced_) return "a copy runs past the stated size";
  for (std::uint32_t copied = 0; copied < length && !stopped_; ++copied)
    Put(ring_[(produced_ - distance) % kRing]);
  return "";
}

void SlidingWindow::Finish() {
  if (!stopped_ && produced_ > flushed_) Flush();
}

void SlidingWindow::Flush() {
  const std::span<const std::uint8_t> piece(ring_.data() + flushed_ % kRing, produced_ - flushed_);
  flushed_ = produced_;
  if (!sink_(piece)) stopped_ = true;
}

}  // namespace kolvare
