// A replaced member's new content, taken from its source a piece at a time and written into the
// new archive as ZIP stores it: raw Deflate (zlib's default level, as Info-ZIP's) or the bytes as
// they are, through a buffer of fixed size, with the CRC-32 and both sizes counted on the way.
#pragma once

#include <cstdint>
#include <string>

#include "pack/zip_rewrite.h"
#include "platform/dos/replacement_file.h"

namespace kolvare {

enum class MemberMethod { Store, Deflate };

struct WrittenMember {
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  std::uint64_t storedSize = 0;
};

// Writes the content `source` gives at `at` of `out`; "" or why not (the source's own reason, a
// write that failed, content past kPackMostContent).
std::string WriteMemberData(const ContentSource& source, MemberMethod method, ReplacementFile& out,
                            std::uint64_t at, WrittenMember& written);

}  // namespace kolvare
