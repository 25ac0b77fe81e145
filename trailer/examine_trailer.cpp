#include "trailer/examine_trailer.h"

namespace kolvare {

TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path) {
  TrailerExamination examination;
  File file;
  examination.openCode = files.OpenForReading(file, path);
  if (examination.openCode != 0) return examination;
  examination = ExamineTrailer(files, file);
  files.CloseFile(file);
  return examination;
}

TrailerExamination ExamineTrailer(FileSystem& files, File& file) {
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  return {0, tail.Length(), TrailerOf(tail)};
}

}  // namespace kolvare
