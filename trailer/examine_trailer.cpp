// One open, one read of the tail, then the rules of TrailerOf; only the lines past the 100th are
// taken from the tail here, since TrailerOf stops where the browser's store ends.
#include "trailer/examine_trailer.h"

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

TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path) {
  TrailerExamination examination;
  File file;
  examination.openCode = files.OpenForReading(file, path);
  if (examination.openCode != 0) return examination;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  files.CloseFile(file);
  examination.length = tail.Length();
  examination.trailer = TrailerOf(tail);
  if (examination.trailer)
    examination.trailer->lines = EveryCommentLine(tail, *examination.trailer);
  return examination;
}

}  // namespace kolvare
