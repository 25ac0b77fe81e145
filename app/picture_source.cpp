// The trailer is found on the descriptor that is then read, by the rule every trailer operation
// uses, so a record or comment block is never taken for picture bytes.
#include "app/picture_source.h"

#include <algorithm>
#include <vector>

#include "platform/dos/directory_tree.h"
#include "trailer/file_tail.h"
#include "trailer/sauce_record.h"
#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

constexpr std::uint64_t kBlockBytes = 64 * 1024;

RecordTypes TypesOf(const SauceRecord& record) {
  return {record.dataType, record.fileType, ReadLittleEndian16(record.tInfo1),
          ReadLittleEndian16(record.tInfo2), record.flags};
}

}  // namespace

std::optional<LoadedPicture> LoadPicture(FileSystem& files, const std::string& path,
                                         const std::string& fileName) {
  // The scan saw a regular file here, but maybe long ago: look again before opening, so a device
  // or FIFO put under the name since is never opened.
  if (KindOfPath(path) != PathKind::RegularFile) return std::nullopt;
  File file;
  if (files.OpenForReading(file, path) != 0) return std::nullopt;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  std::optional<RecordTypes> types;
  std::uint64_t pictureBytes = tail.Length();
  if (HasRecord(tail)) {
    const SauceRecord record = RecordOf(tail);
    types = TypesOf(record);
    pictureBytes = LocateTrailer(tail, record.comments).keptLength;
  }

  LoadedPicture loaded{ChooseArtSettings(types, fileName), nullptr};
  loaded.art = std::make_unique<ArtInterpreter>(loaded.settings);
  std::vector<char> block(static_cast<std::size_t>(std::min(pictureBytes, kBlockBytes)));
  for (std::uint64_t done = 0; done < pictureBytes && !loaded.art->Full();) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(pictureBytes - done, block.size()));
    files.ReadAt(file, done, block.data(), count);
    loaded.art->Feed({block.data(), count});
    done += count;
  }
  files.CloseFile(file);
  return loaded;
}

}  // namespace kolvare
