// The end of a file as one read finds it: enough bytes to hold the longest trailer there can be,
// or the longest stage a shorter write leaves (tail_stage.h), and what the rules look at in front
// of it, with the identity of the file they came from. Everything a trailer operation needs to
// know about a file (its record, its block, whether its content ends in 1Ah) is answered from
// these bytes, so one read serves a whole display, and two tails that are equal mean the file is
// as it was.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dos/files.h"
#include "sauce/sauce_record.h"

namespace kolvare {

// "COMNT", 255 comment lines and the record.
inline constexpr std::uint64_t kLongestTrailerBytes =
    5 + kMostCommentLines * kCommentLineBytes + sizeof(SauceRecord);
inline constexpr std::uint64_t kStageDescriptorBytes = 52;
// From the first copy of a stage to the end of the file: two copies of the trailer and the
// descriptor, or, when zeros lie between them, no more than the old trailer covered.
inline constexpr std::uint64_t kLongestStageBytes =
    2 * kLongestTrailerBytes + kStageDescriptorBytes;
// What a read takes of any file: the byte in front of the longest trailer, and room for a stage's
// descriptor in front of it (16,506 bytes).
inline constexpr std::uint64_t kPlainTailBytes = 1 + kLongestTrailerBytes + kStageDescriptorBytes;
// What it takes when the descriptor's magic is found there: the byte in front of the longest
// stage (32,959 bytes).
inline constexpr std::uint64_t kLongestTailBytes = 1 + kLongestStageBytes;
// A record owning no lines makes the composer look at where its block would begin once the marker
// is added, up to 16,324 bytes in front of the kept content; a stage of such a record spans at
// most the longest trailer, since its two copies of 128 bytes and the descriptor are shorter.
static_assert(kLongestTrailerBytes + (kLongestTrailerBytes - sizeof(SauceRecord) - 1) <=
              kLongestTailBytes);

struct FileTail {
  FileIdentity identity;
  std::vector<std::uint8_t> bytes;  // the last kPlainTailBytes or kLongestTailBytes, at most all

  std::uint64_t Length() const { return identity.length; }
  // `count` bytes from file position `position`; they must lie within the tail.
  std::span<const std::uint8_t> At(std::uint64_t position, std::uint64_t count) const;

  bool operator==(const FileTail&) const = default;
};

// One read of the tail of an open file whose state `identity` describes; a second, longer one when
// the file may end in a stage.
FileTail ReadTail(FileSystem& files, File& file, const FileIdentity& identity);

// A tail told apart from every other by its identity and the SHA-256 digest of its bytes, for a
// caller that holds many files as it found them until it writes (a script's objects): equal
// fingerprints mean equal tails, without keeping up to 33 KiB of each.
struct TailFingerprint {
  FileIdentity identity;
  std::array<std::uint8_t, 32> digest{};

  bool operator==(const TailFingerprint&) const = default;
};

TailFingerprint FingerprintOf(const FileTail& tail);

}  // namespace kolvare
