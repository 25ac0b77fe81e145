// The end of a file as one read finds it: enough bytes to hold the longest trailer there can be
// and the byte in front of it, with the identity of the file they came from. Everything a trailer
// operation needs to know about a file (its record, its block, whether its content ends in 1Ah)
// is answered from these bytes, so one read serves a whole display, and two tails that are equal
// mean the file is as it was.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/dos/files.h"
#include "trailer/sauce_record.h"

namespace kolvare {

// The marker, "COMNT", 255 comment lines and the record.
inline constexpr std::uint64_t kLongestTailBytes = 1 + 5 + 255 * kCommentLineBytes + 128;

struct FileTail {
  FileIdentity identity;
  std::vector<std::uint8_t> bytes;  // the last min(length, kLongestTailBytes) bytes

  std::uint64_t Length() const { return identity.length; }
  // `count` bytes from file position `position`; they must lie within the tail.
  std::span<const std::uint8_t> At(std::uint64_t position, std::uint64_t count) const;

  bool operator==(const FileTail&) const = default;
};

// One read of the tail of an open file whose state `identity` describes.
FileTail ReadTail(FileSystem& files, File& file, const FileIdentity& identity);

}  // namespace kolvare
