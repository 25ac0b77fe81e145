// The trailer is found on the descriptor that is then read, by the rule every trailer operation
// uses, so a record or comment block is never taken for picture bytes.
#include "app/picture_source.h"

#include <algorithm>
#include <vector>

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
  File file;
  if (files.OpenForReading(file, path) != 0) return std::nullopt;
  const std::uint64_t size = files.FileLength(file);
  std::optional<RecordTypes> types;
  std::uint64_t pictureBytes = size;
  if (size > kRecordBytes) {
    SauceRecord record;
    files.SeekTo(file, size - kRecordBytes);
    files.ReadBytes(file, &record, sizeof record);
    if (std::equal(kSauceId.begin(), kSauceId.end(), record.id.begin())) {
      types = TypesOf(record);
      pictureBytes = LocateTrailer(files, file, size, record.comments).keptLength;
    }
  }

  LoadedPicture loaded{ChooseArtSettings(types, fileName), nullptr};
  loaded.art = std::make_unique<ArtInterpreter>(loaded.settings);
  std::vector<char> block(static_cast<std::size_t>(std::min(pictureBytes, kBlockBytes)));
  files.SeekTo(file, 0);
  for (std::uint64_t left = pictureBytes; left > 0 && !loaded.art->Full();) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    files.ReadBytes(file, block.data(), count);
    loaded.art->Feed({block.data(), count});
    left -= count;
  }
  files.CloseFile(file);
  return loaded;
}

}  // namespace kolvare
