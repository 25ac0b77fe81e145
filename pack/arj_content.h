// A member's content, decoded by its method and checked against its CRC-32: the one way to read
// what an ARJ member holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pack/arj_archive.h"
#include "pack/method_decoder.h"

namespace kolvare {

// The decoder of an ARJ method (0 stored, 1-3 Huffman, 4 fastest), or none for an unknown one.
MethodDecoder ArjMethod(std::uint8_t method);

// Hands `member`'s content, read out of the whole `archive` it was listed from, to `sink`: "" when
// it was whole and its CRC-32 matched (or the sink stopped first), else what is wrong. A member
// with a problem of its own is refused with that problem.
std::string ReadArjContent(std::span<const std::uint8_t> archive, const ArjMember& member,
                           const ContentSink& sink);

}  // namespace kolvare
