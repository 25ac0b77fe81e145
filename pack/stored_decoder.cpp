#include "pack/stored_decoder.h"

#include <algorithm>

#include "pack/decoded_pieces.h"

namespace kolvare {

std::string DecodeStored(std::span<const std::uint8_t> stored, std::uint64_t size,
                         const ContentSink& sink) {
  DecodedPieces pieces(size, sink);
  for (std::size_t at = 0; at < stored.size(); at += kDecodedPieceBytes) {
    const auto piece = stored.subspan(at, std::min(kDecodedPieceBytes, stored.size() - at));
    const auto outcome = pieces.Hand(piece);
    if (outcome == DecodedPieces::Outcome::TooLong) return kContentTooLong;
    if (outcome == DecodedPieces::Outcome::SinkStopped) return "";
  }
  return pieces.Complete() ? "" : kContentTooShort;
}

}  // namespace kolvare
