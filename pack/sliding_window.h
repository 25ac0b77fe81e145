// The content an LZ77 decoder produces: literals and copies of earlier content go into a ring,
// which is handed to the sink in pieces. It holds the ring only, whatever the stated size, and
// refuses any copy that reaches back past the method's window or the content so far, or runs past
// the stated size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/method_decoder.h"

namespace kolvare {

class SlidingWindow {
 public:
  // `reach`: the furthest back a copy may refer, at most kLongestReach.
  SlidingWindow(std::uint64_t size, std::uint32_t reach, const ContentSink& sink);

  static constexpr std::uint32_t kLongestReach = 32768;

  // Whether the content is complete, or the sink wants no more of it.
  bool Done() const { return stopped_ || produced_ == size_; }
  bool Stopped() const { return stopped_; }
  // Precondition: !Done().
  void Put(std::uint8_t byte);
  // Copies `length` bytes from `distance` back; "" or what is wrong with the copy.
  std::string Copy(std::uint32_t distance, std::uint32_t length);
  // Hands the rest to the sink once the content is complete.
  void Finish();

 private:
  static constexpr std::uint64_t kRing = 2 * kLongestReach;  // half of it flushed at a time
  void Flush();

  std::uint64_t size_;
  std::uint32_t reach_;
  const ContentSink& sink_;
  std::vector<std::uint8_t> ring_;
  std::uint64_t produced_ = 0;
  std::uint64_t flushed_ = 0;
  bool stopped_ = false;
};

}  // namespace kolvare
