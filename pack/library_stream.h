// The one loop every library decoder runs: stored bytes fed to the library's stream in parts its
// counters can hold, each step's output handed on through DecodedPieces, and the end judged the
// same way for zlib, libbz2 and liblzma. A library's adapter says only how to give it input and
// how to take one step.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pack/decoded_pieces.h"

namespace kolvare {

enum class LibraryStep { Going, Ended, Damaged };

// `Stream` has `kLargestPart` (the most input its counters hold), `std::size_t InputLeft()`,
// `void Give(std::span<const std::uint8_t>)` and `LibraryStep Step(std::span<std::uint8_t> out,
// std::size_t& produced)`. A step that neither takes input nor gives output ends the decoding.
template <typename Stream>
std::string PumpLibraryStream(Stream& stream, std::span<const std::uint8_t> stored,
                              std::uint64_t size, const ContentSink& sink, const char* damaged) {
  DecodedPieces pieces(size, sink);
  std::array<std::uint8_t, kDecodedPieceBytes> out;
  for (std::size_t room = kFirstPieceBytes;; room = out.size()) {
    if (stream.InputLeft() == 0 && !stored.empty()) {
      const std::size_t part = std::min<std::size_t>(stored.size(), Stream::kLargestPart);
      stream.Give(stored.first(part));
      stored = stored.subspan(part);
    }
    const std::size_t inputBefore = stream.InputLeft();
    std::size_t produced = 0;
    const LibraryStep step = stream.Step(std::span(out).first(room), produced);
    if (step == LibraryStep::Damaged) return damaged;
    const auto outcome = pieces.Hand(std::span(out).first(produced));
    if (outcome == DecodedPieces::Outcome::TooLong) return kContentTooLong;
    if (outcome == DecodedPieces::Outcome::SinkStopped) return "";
    if (step == LibraryStep::Ended) return pieces.Complete() ? "" : kContentTooShort;
    if (produced == 0 && stream.InputLeft() == inputBefore)
      return inputBefore == 0 ? kContentTooShort : damaged;
  }
}

}  // namespace kolvare
