#include "trailer/examine_trailer.h"

namespace kolvare {

TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path) {
  TrailerExamination examination;
  File file;
  examination.openCode = files.OpenForReading(file, path);
  if (examination.openCode != 0) return examination;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  files.CloseFile(file);
  examination.length = tail.Length();
  examination.trailer = TrailerOf(tail);
  return examination;
}

}  // namespace kolvare
