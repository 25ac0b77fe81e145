// Everything comes from the one tail read, so the record, the lines and the layout always
// describe the same state of the file.
#include "trailer/read_trailer.h"

#include <cstring>

namespace kolvare {

std::optional<Trailer> TrailerOf(const FileTail& tail) {
  if (!HasRecord(tail)) return std::nullopt;
  Trailer trailer{RecordOf(tail), {}, {}};
  trailer.layout = LocateTrailer(tail, trailer.record.comments);
  if (trailer.layout.blockStart) {
    trailer.lines.resize(trailer.record.comments);
    const std::uint64_t bytes = trailer.lines.size() * kCommentLineBytes;
    std::memcpy(trailer.lines.data(),
                tail.At(*trailer.layout.blockStart + kCommentId.size(), bytes).data(), bytes);
  }
  return trailer;
}

}  // namespace kolvare
