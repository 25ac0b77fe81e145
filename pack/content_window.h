// The content a decoder writes, kept in a ring as long as its family's window (rounded up to a
// power of two) and handed to the sink each time the ring wraps, so every piece is one run of the
// ring and a copy always finds its bytes. It holds the stated size: a byte or a copy past it is a
// StreamFault, as is a copy from further back than the window allows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "pack/method_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {

class ContentWindow {
 public:
  // Thrown when the sink wants no more; the decoder ends without a problem.
  struct SinkStopped {};

  ContentWindow(std::uint64_t size, const StreamRules& rules, const ContentSink& sink);

  void Put(std::uint8_t byte) {
    if (produced_ == size_) throw StreamFault{"the content runs past the stated size"};
    Append(byte);
  }
  // Fills the ring before the first byte, as a method's packer did: `history`'s last byte is one
  // back from the start. At most the window's bytes, and only before any content.
  void Preset(std::span<const std::uint8_t> history);
  // The same with the whole window's history one byte, as LHarc's packers started on spaces.
  void Preset(std::uint8_t byte) { std::fill(ring_.begin(), ring_.end(), byte); }
  // Copies `length` bytes from `distance` back.
  void Copy(std::uint32_t distance, std::uint32_t length);
  bool Full() const { return produced_ == size_; }
  // Hands on what the sink has not had yet.
  void Flush();

 private:
  void Append(std::uint8_t byte) {
    ring_[produced_ & mask_] = byte;
    if ((++produced_ & mask_) == 0) Flush();
  }

  std::uint64_t size_;
  std::uint32_t reach_;
  bool zerosBeforeStart_;
  const ContentSink& sink_;
  std::vector<std::uint8_t> ring_;  // zeros or preset until written: the content before the start
  std::uint64_t mask_;
  std::uint64_t produced_ = 0;
  std::uint64_t flushed_ = 0;
};

}  // namespace kolvare
