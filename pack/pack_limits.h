// What any archive may cost to read, whatever it claims: bombs and endless listings are cut off
// here, with a problem, before they cost memory or time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kolvare {

// The most members listed from one archive.
inline constexpr std::size_t kPackMostMembers = 65536;
// How far into a file a self-extracting stub may put an archive's first header.
inline constexpr std::uint64_t kPackStubReach = 1024 * 1024;
// The most content decoded in one read: a member, or the stream a listing passes through.
inline constexpr std::uint64_t kPackMostContent = std::uint64_t{1} << 30;
// The most content decoded per packed byte read. Art full of blanks packs well, so below
// kPackRatioFloor of content no ratio is judged.
inline constexpr std::uint64_t kPackMostRatio = 1000;
inline constexpr std::uint64_t kPackRatioFloor = std::uint64_t{1} << 20;

// The most of one member's content held in memory once decoded, as the art engine reads at most
// so much of a file; of a bigger member these first bytes and its last kPackHeldTail are held,
// which is all a picture's reader and a trailer's need.
inline constexpr std::uint64_t kPackMostHeld = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kPackHeldTail = std::uint64_t{1} << 20;
// The most bytes of an ARJ or LHA archive, which is read whole to be listed.
inline constexpr std::uint64_t kMostArchiveHeldWhole = std::uint64_t{64} << 20;
// How deep archives inside archives are entered: a pack in a pack, and one more.
inline constexpr int kPackMostNesting = 2;

// Whether `content` decoded from `packed` bytes read stays within both limits.
constexpr bool WithinPackLimits(std::uint64_t content, std::uint64_t packed) {
  if (content > kPackMostContent) return false;
  return content <= kPackRatioFloor || content / kPackMostRatio <= packed;
}

}  // namespace kolvare
