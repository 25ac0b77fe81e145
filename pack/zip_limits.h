// What the ZIP reader agrees to hold and to decode, whatever an archive states: the bounds that
// keep a hostile archive (a bomb, millions of entries, a directory of gigabytes) to bounded memory
// and time. An archive or member past one is reported, never read in part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pack/pack_limits.h"

namespace kolvare {

// Art packs hold tens or hundreds of members; a directory past these is refused whole.
inline constexpr std::uint64_t kMostZipMembers = 100'000;
inline constexpr std::uint64_t kLargestCentralDirectory = 32u << 20;
// A member's stored bytes are held whole while they are decoded, one member at a time.
inline constexpr std::uint64_t kLargestStoredMember = 32u << 20;
// Content streams through the caller's sink, so these bound time, not memory; a member's content
// is bounded as every reader's is (kPackMostContent).
inline constexpr std::uint64_t kMostContentPerArchive = 4ull << 30;
// Past kPackRatioFloor of content a member may not claim more than kMostContentPerStoredByte
// bytes per stored byte: Deflate's own best is about 1,032, above the other readers' ratio.
inline constexpr std::uint64_t kMostContentPerStoredByte = 1'100;
// The LZMA window the reader allocates at most; a member never needs more than its own size.
inline constexpr std::uint64_t kLargestLzmaDictionary = 64u << 20;

}  // namespace kolvare
