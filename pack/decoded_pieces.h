// What the decoders share: the size of the pieces they hand on, and the check that no
// piece takes the content past its stated size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pack/method_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {

inline constexpr std::size_t kDecodedPieceBytes = 64 * 1024;
// The first piece is small, so a reader that wants only the head (is this member an archive?)
// stops before most of the member is decoded.
inline constexpr std::size_t kFirstPieceBytes = 1024;

// Hands `piece` on unless it would make the content longer than `size`.
class DecodedPieces {
 public:
  DecodedPieces(std::uint64_t size, const ContentSink& sink) : size_(size), sink_(sink) {}

  enum class Outcome { Taken, SinkStopped, TooLong };
  Outcome Hand(std::span<const std::uint8_t> piece) {
    if (piece.size() > size_ - handed_) return Outcome::TooLong;
    handed_ += piece.size();
    if (piece.empty()) return Outcome::Taken;
    return sink_(piece) ? Outcome::Taken : Outcome::SinkStopped;
  }
  bool Complete() const { return handed_ == size_; }

 private:
  std::uint64_t size_;
  std::uint64_t handed_ = 0;
  const ContentSink& sink_;
};

}  // namespace kolvare
