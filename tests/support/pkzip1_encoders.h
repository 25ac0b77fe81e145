// Encoders for the PKZIP 1.x methods no Debian tool writes any more (Shrink, Reduce, Implode), so
// the tests can make fixtures of any content. They aim at covering every path of the decoders
// (code growth and partial clears, follower sets and escapes, both windows and every tree), not
// at small output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kolvare::testing {

using Bytes = std::vector<std::uint8_t>;

// Method 1. The table is partly cleared whenever it is full, and also after every
// `clearEvery` codes when that is not 0 (the stream may ask for a clear at any time).
Bytes ShrinkBytes(std::span<const std::uint8_t> content, std::size_t clearEvery = 0);

// Methods 2 to 5: compression factor 1 to 4.
Bytes ReduceBytes(std::span<const std::uint8_t> content, int factor);

// Method 6 with these general-purpose flags (the 8 KiB window and literal tree bits).
Bytes ImplodeBytes(std::span<const std::uint8_t> content, std::uint16_t flags);

}  // namespace kolvare::testing
