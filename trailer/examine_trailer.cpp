#include "trailer/examine_trailer.h"

namespace kolvare {

TailExamination ExamineTail(FileSystem& files, const std::string& path) {
  TailExamination examination;
  File file;
  examination.openCode = files.OpenForReading(file, path);
  if (examination.openCode != 0) return examination;
  examination.tail = ReadTail(files, file, file.OpenedAs());
  files.CloseFile(file);
  return examination;
}

TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path) {
  const TailExamination examination = ExamineTail(files, path);
  if (examination.openCode != 0) return {examination.openCode, 0, std::nullopt};
  return {0, examination.tail.Length(), TrailerOf(examination.tail)};
}

TrailerExamination ExamineTrailer(FileSystem& files, File& file) {
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  return {0, tail.Length(), TrailerOf(tail)};
}

}  // namespace kolvare
