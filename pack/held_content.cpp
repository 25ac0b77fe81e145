// While the content fits the budget everything goes to the head; past it the tail keeps up to
// twice its size and drops its front half when full, so each byte is moved at most once more.
#include "pack/held_content.h"

#include <algorithm>
#include <cstring>

#include "pack/pack_limits.h"

namespace kolvare {

void HeldContent::Keep(std::span<const std::uint8_t> piece) {
  length_ += piece.size();
  const std::size_t headRoom = kPackMostHeld;
  if (head_.size() < headRoom && tail_.empty()) {
    const std::size_t taken = std::min(piece.size(), headRoom - head_.size());
    head_.insert(head_.end(), piece.begin(), piece.begin() + static_cast<long>(taken));
    piece = piece.subspan(taken);
  }
  tail_.insert(tail_.end(), piece.begin(), piece.end());
  if (length_ > kPackMostHeld && tail_.size() > 2 * kPackHeldTail)
    tail_.erase(tail_.begin(), tail_.end() - static_cast<long>(kPackHeldTail));
}

bool HeldContent::CopyOut(std::uint64_t position, std::uint8_t* buffer, std::size_t count) const {
  if (position > length_ || count > length_ - position) return false;
  const std::uint64_t tailStart = length_ - tail_.size();
  for (std::size_t done = 0; done < count;) {
    const std::uint64_t at = position + done;
    if (at < head_.size()) {
      const auto n =
          static_cast<std::size_t>(std::min<std::uint64_t>(count - done, head_.size() - at));
      std::memcpy(buffer + done, head_.data() + at, n);
      done += n;
    } else if (at >= tailStart) {
      const std::size_t n = count - done;
      std::memcpy(buffer + done, tail_.data() + (at - tailStart), n);
      done += n;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace kolvare
