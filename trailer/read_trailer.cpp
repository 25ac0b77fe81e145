// Everything comes from the one tail read, so the record, the lines and the layout always
// describe the same state of the file.
#include "trailer/read_trailer.h"

#include <algorithm>
#include <cstring>

namespace kolvare {

std::optional<Trailer> TrailerOf(const FileTail& tail) {
  if (!HasRecord(tail)) return std::nullopt;
  Trailer trailer{RecordOf(tail), {}, {}};
  trailer.layout = LocateTrailer(tail, trailer.record.comments);
  if (trailer.layout.blockStart) {
    trailer.lines.resize(std::min<std::size_t>(trailer.record.comments, kCommentStoreLines));
    const std::uint64_t bytes = trailer.lines.size() * kCommentLineBytes;
    std::memcpy(trailer.lines.data(),
                tail.At(*trailer.layout.blockStart + kCommentId.size(), bytes).data(), bytes);
  }
  return trailer;
}

std::optional<Trailer> ReadTrailer(FileSystem& files, const std::string& path) {
  File file;
  if (files.OpenExisting(file, path) != 0) return std::nullopt;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  files.CloseFile(file);
  return TrailerOf(tail);
}

}  // namespace kolvare
