// A tail read must find the length the identity gives; a file that shrank since it was measured
// stops the program with 100, as any short read does. Only a file whose end holds a stage's magic
// costs the longer read, so a display reads what it always did.
#include "trailer/file_tail.h"

#include <algorithm>
#include <cassert>

#include "trailer/sha256.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

std::span<const std::uint8_t> FileTail::At(std::uint64_t position, std::uint64_t count) const {
  assert(position >= Length() - bytes.size() && position <= Length() &&
         count <= Length() - position);
  const std::uint64_t first = Length() - bytes.size();
  return std::span(bytes).subspan(static_cast<std::size_t>(position - first),
                                  static_cast<std::size_t>(count));
}

namespace {

void ReadLast(FileSystem& files, File& file, FileTail& tail, std::uint64_t bytes) {
  tail.bytes.resize(static_cast<std::size_t>(std::min(tail.Length(), bytes)));
  files.ReadAt(file, tail.Length() - tail.bytes.size(), tail.bytes.data(), tail.bytes.size());
}

}  // namespace

FileTail ReadTail(FileSystem& files, File& file, const FileIdentity& identity) {
  FileTail tail{identity, {}};
  ReadLast(files, file, tail, kPlainTailBytes);
  if (tail.Length() > kPlainTailBytes && MayEndInStage(tail)) {
    ReadLast(files, file, tail, kLongestTailBytes);
  }
  return tail;
}

TailFingerprint FingerprintOf(const FileTail& tail) {
  Sha256 digest;
  digest.Add(tail.bytes);
  return {tail.identity, digest.Finish()};
}

}  // namespace kolvare
