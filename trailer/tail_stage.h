// The stage a shorter tail passes through between its one write and its cut, laid out so that
// every reader knows it beyond doubt for what it is and takes the first copy for the trailer:
//
//   content [1Ah] | trailer | zeros | descriptor (52 bytes) | trailer
//                           ^ the length the file is cut to
//
// The zeros cover what the old trailer left past the first copy (none when the copies and the
// descriptor reach past it). The descriptor holds the magic "KLVSTAGE", that length and the
// trailer's length (64 and 32 bits, little-endian), and the SHA-256 of those 20 bytes and the
// trailer. The file ends in a whole trailer, so a program that knows nothing of stages still finds
// the new record at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sauce/sauce_record.h"
#include "trailer/file_tail.h"
#include "trailer/new_tail.h"

namespace kolvare {

struct StageDescriptor {
  Bytes<8> magic;
  Bytes<8> cutLength;
  Bytes<4> trailerBytes;
  Bytes<32> digest;
};

static_assert(sizeof(StageDescriptor) == kStageDescriptorBytes);
static_assert(offsetof(StageDescriptor, cutLength) == 8);
static_assert(offsetof(StageDescriptor, trailerBytes) == 16);
static_assert(offsetof(StageDescriptor, digest) == 20);

// What the one write puts at `keptLength` for `tail` in place of an old trailer of
// `oldTrailerBytes` bytes, longer than `tail`: the new tail, the zeros, the descriptor and the
// trailer again, ending at or past the old end.
std::vector<std::uint8_t> StagedTail(const NewTail& tail, std::uint64_t keptLength,
                                     std::uint64_t oldTrailerBytes);

// Whether the descriptor's magic stands in front of the trailer from `trailerStart` to the end,
// with room for the first copy in front of it: the first of the checks below.
bool StageMagicInFront(const FileTail& tail, std::uint64_t trailerStart);

// The length the file is cut to when the trailer of the tail, from `trailerStart` to the end, is
// the second copy of a stage: the descriptor in front of it is whole and its digest agrees, only
// zeros lie between the cut and the descriptor, the first copy equals the trailer byte for byte,
// and the stage is no longer than a write leaves. None for anything else.
std::optional<std::uint64_t> StagedCutLength(const FileTail& tail, std::uint64_t trailerStart);

}  // namespace kolvare
