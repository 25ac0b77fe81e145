// The file is closed on every path before the value is returned; nothing is written.
#include "trailer/inspect_trailer.h"

#include <algorithm>

namespace kolvare {

TrailerInspection InspectTrailer(FileSystem& files, const std::string& path) {
  TrailerInspection inspection;
  File file;
  inspection.openCode = files.OpenForReading(file, path);
  if (inspection.openCode != 0) return inspection;
  const std::uint64_t size = files.FileLength(file);
  if (size > kRecordBytes) {
    SauceRecord record;
    files.SeekTo(file, size - kRecordBytes);
    files.ReadBytes(file, &record, sizeof record);
    if (std::equal(kSauceId.begin(), kSauceId.end(), record.id.begin())) {
      Trailer& trailer = inspection.trailer.emplace(
          Trailer{record, {}, LocateTrailer(files, file, size, record.comments)});
      if (trailer.layout.blockStart) {
        trailer.lines.resize(record.comments);
        files.ReadBytes(file, trailer.lines.data(), trailer.lines.size() * kCommentLineBytes);
      }
    }
  }
  files.CloseFile(file);
  return inspection;
}

}  // namespace kolvare
