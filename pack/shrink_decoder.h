// PKZIP's method 1: LZW whose code size (9 to 13 bits) grows only when the stream says so (code
// 256 then 1) and whose table, once full, is partly cleared when the stream says so (256 then 2:
// every code no other code extends is freed, and freed codes are reused lowest first).
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeShrink(std::span<const std::uint8_t> stored, std::uint64_t size,
                         const ContentSink& sink);

}  // namespace kolvare
