// A tail read must find the length the identity gives; a file that shrank since it was measured
// stops the program with 100, as any short read does.
#include "trailer/file_tail.h"

#include <algorithm>

namespace kolvare {

std::span<const std::uint8_t> FileTail::At(std::uint64_t position, std::uint64_t count) const {
  const std::uint64_t first = Length() - bytes.size();
  return std::span(bytes).subspan(static_cast<std::size_t>(position - first),
                                  static_cast<std::size_t>(count));
}

FileTail ReadTail(FileSystem& files, File& file, const FileIdentity& identity) {
  FileTail tail{identity, {}};
  tail.bytes.resize(static_cast<std::size_t>(std::min(identity.length, kLongestTailBytes)));
  files.ReadAt(file, identity.length - tail.bytes.size(), tail.bytes.data(), tail.bytes.size());
  return tail;
}

}  // namespace kolvare
