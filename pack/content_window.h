// The content a decoder writes, kept in a window of the last 8 KiB (all the PKZIP 1.x methods
// look back no further) and handed to the sink each time the window wraps. It holds the stated
// size: a byte past it is a StreamFault, so no decoder can write more than the member has.
#pragma once

#include <array>
#include <cstdint>

#include "pack/method_decoder.h"

namespace kolvare {

class ContentWindow {
 public:
  static constexpr std::size_t kSize = 8192;
  // Thrown when the sink wants no more; the decoder ends without a problem.
  struct SinkStopped {};

  ContentWindow(std::uint64_t size, const ContentSink& sink) : size_(size), sink_(sink) {}

  void Put(std::uint8_t byte);
  // Copies `length` bytes from `distance` back (1 to kSize); before the start the content reads
  // as zeros, as the methods define it.
  void Copy(std::size_t distance, std::size_t length);
  // The byte `distance` back, zero before the start.
  std::uint8_t Back(std::size_t distance) const { return bytes_[(position_ - distance) % kSize]; }
  std::uint64_t Left() const { return size_ - written_; }
  bool Full() const { return written_ == size_; }
  // Hands on what the sink has not had yet.
  void Flush();

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::size_t position_ = 0;  // where the next byte goes
  std::size_t flushed_ = 0;   // where the bytes not yet handed on start
  std::uint64_t written_ = 0;
  std::uint64_t size_;
  const ContentSink& sink_;
};

}  // namespace kolvare
