// Deflate64, PKWARE's enhanced Deflate, which no Debian library decodes: Deflate with a 64 KiB
// window, distance codes 30 and 31 reaching into it, and length code 285 taking 16 extra bits
// instead of standing for 258.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeDeflate64(std::span<const std::uint8_t> stored, std::uint64_t size,
                            const ContentSink& sink);

}  // namespace kolvare
