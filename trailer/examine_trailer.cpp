#include "trailer/examine_trailer.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"

namespace kolvare {

TrailerExamination ExamineTrailer(FileSystem& files, const std::string& path, Examiner examiner) {
  if (examiner == Examiner::Display && KindOfPath(path) == PathKind::Other)
    return {kAccessDenied, {}, {}, false};
  File file;
  if (const int code = files.OpenForReading(file, path); code != 0) return {code, {}, {}, false};
  TrailerExamination examination = ExamineTrailer(files, file);
  if (examiner == Examiner::Display) examination.readOnly = files.RefusesWriting(file);
  files.CloseFile(file);
  return examination;
}

TrailerExamination ExamineTrailer(FileSystem& files, File& file) {
  TrailerExamination examination{0, ReadTail(files, file, file.OpenedAs()), {}, false};
  examination.trailer = TrailerOf(examination.tail);
  return examination;
}

}  // namespace kolvare
