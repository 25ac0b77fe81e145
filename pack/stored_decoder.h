// Method "stored": the content is the stored bytes as they stand, which must be exactly its size.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeStored(std::span<const std::uint8_t> stored, std::uint64_t size,
                         const ContentSink& sink);

}  // namespace kolvare
