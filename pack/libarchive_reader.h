// An archive opened with libarchive over an ArchiveSource: libarchive never opens a path itself;
// it reads, skips and seeks through callbacks on the source. Only the formats the pack engine
// leaves to libarchive are enabled (RAR 4 and 5, 7z, tar) with the filters a tar is packed in
// (gzip, bzip2, xz), so a ZIP, an ARJ or an LHA is never taken for one of them.
//
//   LibarchiveReader reader(source);
//   if (reader.problem().empty())
//     while (archive_read_next_header(reader.handle(), &entry) == ARCHIVE_OK) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/archive_source.h"

struct archive;
struct archive_entry;

namespace kolvare {

class LibarchiveReader {
 public:
  explicit LibarchiveReader(const ArchiveSource& source);
  LibarchiveReader(const LibarchiveReader&) = delete;
  LibarchiveReader& operator=(const LibarchiveReader&) = delete;
  ~LibarchiveReader();

  archive* handle() { return archive_; }
  // Why it could not be opened (the format is none it reads, the bytes end too soon): "" if open.
  const std::string& problem() const { return problem_; }
  // libarchive's own words on its last failure, as a sentence part.
  std::string Error();
  // The bytes of the stream the filters have made so far (the packed bytes when there is none).
  std::uint64_t StreamRead();
  // Moves past the current entry's data: "" or what stopped it. Where passing over may mean
  // decoding (a tar in a filter, solid 7z and RAR, which the API cannot tell from the others) the
  // data is read a block at a time, and all that this reader passed over is held to the pack
  // limits, so a bomb ends here in bounded time; elsewhere (tar) libarchive skips it unread.
  std::string PassOver();
  // An entry's name: the bytes libarchive holds, or its UTF-8 when it holds no bytes.
  static std::string NameOf(archive_entry* entry);

 private:
  static std::ptrdiff_t Read(archive*, void* self, const void** block);
  static std::int64_t Skip(archive*, void* self, std::int64_t request);
  static std::int64_t Seek(archive*, void* self, std::int64_t offset, int whence);

  const ArchiveSource& source_;
  std::uint64_t position_ = 0;
  std::vector<std::uint8_t> block_;
  std::uint64_t passedOver_ = 0;  // content decoded only to move past it
  archive* archive_;
  std::string problem_;
};

}  // namespace kolvare
