// One open, the record, and the block's lines when the layout finds them; the file is closed on
// every path before the value is returned.
#include "trailer/read_trailer.h"

#include <algorithm>

namespace kolvare {

std::optional<Trailer> ReadTrailer(FileSystem& files, const std::string& path) {
  File file;
  if (files.OpenExisting(file, path) != 0) return std::nullopt;
  const std::uint64_t size = files.FileLength(file);
  std::optional<Trailer> trailer;
  if (size > kRecordBytes) {
    SauceRecord record;
    files.SeekTo(file, size - kRecordBytes);
    files.ReadBytes(file, &record, sizeof record);
    if (std::equal(kSauceId.begin(), kSauceId.end(), record.id.begin())) {
      trailer = Trailer{record, {}, LocateTrailer(files, file, size, record.comments)};
      if (trailer->layout.blockStart) {
        trailer->lines.resize(std::min<int>(record.comments, kCommentStoreLines));
        files.ReadBytes(file, trailer->lines.data(), trailer->lines.size() * kCommentLineBytes);
      }
    }
  }
  files.CloseFile(file);
  return trailer;
}

}  // namespace kolvare
