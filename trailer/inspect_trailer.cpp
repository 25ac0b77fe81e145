// One open, one read of the tail, then the rules of TrailerOf; only the lines past the 100th are
// taken from the tail here, since TrailerOf stops where the browser's store ends.
#include "trailer/inspect_trailer.h"

#include <cstring>

namespace kolvare {

std::vector<CommentLine> EveryCommentLine(const FileTail& tail, const Trailer& trailer) {
  std::vector<CommentLine> lines;
  if (!trailer.layout.blockStart) return lines;
  lines.resize(trailer.record.comments);
  const std::uint64_t bytes = lines.size() * kCommentLineBytes;
  std::memcpy(lines.data(), tail.At(*trailer.layout.blockStart + kCommentId.size(), bytes).data(),
              bytes);
  return lines;
}

TrailerInspection InspectTrailer(FileSystem& files, const std::string& path) {
  TrailerInspection inspection;
  File file;
  inspection.openCode = files.OpenForReading(file, path);
  if (inspection.openCode != 0) return inspection;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  files.CloseFile(file);
  inspection.length = tail.Length();
  inspection.trailer = TrailerOf(tail);
  if (inspection.trailer) inspection.trailer->lines = EveryCommentLine(tail, *inspection.trailer);
  return inspection;
}

}  // namespace kolvare
