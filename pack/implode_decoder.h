// PKZIP's method 6, "imploded": runs of earlier content within a 4 KiB or 8 KiB window and the
// bytes between them, their lengths, distances and (with a third tree) bytes coded by stored
// Shannon-Fano trees. Two bits of the member's general-purpose flags say which variant it is.
#pragma once

#include <cstdint>

#include "pack/method_decoder.h"

namespace kolvare {

constexpr std::uint16_t kImplodeLargeWindow = 1 << 1;  // 8 KiB, else 4 KiB
constexpr std::uint16_t kImplodeLiteralTree = 1 << 2;  // bytes coded by a tree, runs of 3 or more

// The decoder for a member with these general-purpose flags (other bits are ignored).
MethodDecoder ImplodeDecoder(std::uint16_t flags);

}  // namespace kolvare
