// How a member's stored bytes become its content: every method decoder takes the member's stored
// (compressed) bytes and its stated size and hands the content on in order, a piece at a time, so
// a caller that needs only the tail keeps only the tail.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kolvare {

// Takes the next piece of content; false stops the decoding (the caller has what it needs).
using ContentSink = std::function<bool(std::span<const std::uint8_t> piece)>;

// Decodes `stored` into exactly `size` bytes of content handed to `sink`; "" on success (or when
// the sink stopped), else what is wrong with the stored bytes, as a sentence part.
using MethodDecoder = std::string (*)(std::span<const std::uint8_t> stored, std::uint64_t size,
                                      const ContentSink& sink);

}  // namespace kolvare
