// A member's content as the pack folders hold it in memory: whole up to kPackMostHeld, else its
// first kPackMostHeld bytes and its last kPackHeldTail, the middle dropped (a read there fails as
// past the end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kolvare {

class HeldContent {
 public:
  // Takes the next piece of the content.
  void Keep(std::span<const std::uint8_t> piece);
  std::uint64_t Length() const { return length_; }
  bool Whole() const { return length_ == head_.size() + tail_.size(); }
  // Copies `count` bytes at `position`: false when they are not all held.
  bool CopyOut(std::uint64_t position, std::uint8_t* buffer, std::size_t count) const;

 private:
  std::vector<std::uint8_t> head_;
  std::vector<std::uint8_t> tail_;  // after the head: all of it while the content is whole
  std::uint64_t length_ = 0;
};

}  // namespace kolvare
