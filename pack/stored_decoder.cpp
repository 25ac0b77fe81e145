// Handed on in pieces of a size a reader of a tail keeps without copying much.
#include "pack/stored_decoder.h"

#include <algorithm>

#include "pack/stream_fault.h"

namespace kolvare {

std::string DecodeStored(std::span<const std::uint8_t> stored, std::uint64_t size,
                         const ContentSink& sink) {
  if (stored.size() < size) return kStoredBytesEndEarly;
  if (stored.size() > size) return "the stored bytes run past the stated size";
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t at = 0; at < stored.size(); at += kPiece)
    if (!sink(stored.subspan(at, std::min(kPiece, stored.size() - at)))) break;
  return "";
}

}  // namespace kolvare
