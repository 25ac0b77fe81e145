// The trailer is found on the descriptor that is then read, by the rule every trailer operation
// uses, so a record or comment block is never taken for picture bytes. The first block is read
// before the format is chosen, since a header in it may name the format.
#include "app/picture_source.h"

#include <algorithm>

#include "platform/dos/directory_tree.h"
#include "trailer/file_tail.h"
#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

// The first screen of a picture rarely needs more than a few KiB: reading starts small, in one
// read for an 80x25 screen of colourful ANSI, and doubles up to the block size the rest is read in.
constexpr std::uint64_t kFirstBlockBytes = 8 * 1024;
constexpr std::uint64_t kBlockBytes = 64 * 1024;
// Fed at once up to what nearly every first screen needs, then a slice at a time while rows are
// wanted, so the interpreter stops near the last row asked for rather than at the end of a block
// (a slice's end costs a little: the sequence it cuts is read a byte at a time).
constexpr std::size_t kFirstFeedBytes = 4 * 1024;
constexpr std::size_t kSliceBytes = 512;

std::uint64_t WithoutMarker(std::uint64_t keptLength, std::uint8_t lastKept) {
  return lastKept == 0x1A ? keptLength - 1 : keptLength;
}

// The tail holds the byte in front of the longest trailer, so the last byte kept is always in it.
std::uint64_t PictureLength(const FileTail& tail, std::uint64_t keptLength) {
  return keptLength == 0 ? 0 : WithoutMarker(keptLength, tail.At(keptLength - 1, 1)[0]);
}

}  // namespace

std::uint64_t PictureLength(FileSystem& files, File& file, std::uint64_t keptLength) {
  if (keptLength == 0) return 0;
  std::uint8_t last = 0;
  files.ReadAt(file, keptLength - 1, &last, 1);
  return WithoutMarker(keptLength, last);
}

PictureReader::PictureReader(FileSystem& files, std::unique_ptr<File> file,
                             std::uint64_t pictureBytes, const std::optional<RecordTypes>& types,
                             const std::string& fileName)
    : files_(files),
      file_(std::move(file)),
      pictureBytes_(pictureBytes),
      block_(new char[static_cast<std::size_t>(std::min(pictureBytes, kBlockBytes))]) {
  Hold();
  settings_ = ChooseArtSettings(types, fileName, {block_.get(), held_}, pictureBytes);
  art_ = std::make_unique<ArtInterpreter>(settings_);
  FeedHeld(kFirstFeedBytes);
}

PictureReader::~PictureReader() {
  files_.CloseFile(*file_);
}

void PictureReader::Hold() {
  const std::uint64_t size =
      std::min<std::uint64_t>(std::max(read_, kFirstBlockBytes), kBlockBytes);
  const auto count = static_cast<std::size_t>(std::min(pictureBytes_ - read_, size));
  files_.ReadAt(*file_, read_, block_.get(), count);
  read_ += count;
  fed_ = 0;
  held_ = count;
}

void PictureReader::FeedHeld(std::size_t most) {
  const std::size_t count = std::min(most, held_ - fed_);
  art_->Feed({block_.get() + fed_, count});
  fed_ += count;
}

void PictureReader::ReadBlock() {
  if (Complete()) return;
  if (fed_ == held_) Hold();
  FeedHeld(held_);
}

void PictureReader::ReadRows(int rows) {
  while (!Complete() && art_->RowsReached() < rows) {
    if (fed_ == held_) Hold();
    FeedHeld(kSliceBytes);
  }
}

std::unique_ptr<PictureReader> OpenPicture(FileSystem& files, const std::string& path,
                                           const std::string& fileName, const FileTail* shown) {
  // The scan saw a regular file here, but maybe long ago: look again before opening, so a device
  // or FIFO put under the name since is never opened.
  if (KindOfPath(path) != PathKind::RegularFile) return nullptr;
  auto file = std::make_unique<File>();
  if (files.OpenForReading(*file, path) != 0) return nullptr;
  std::optional<FileTail> ownTail;
  const FileTail& tail = shown != nullptr && shown->identity == file->OpenedAs()
                             ? *shown
                             : ownTail.emplace(ReadTail(files, *file, file->OpenedAs()));
  std::optional<RecordTypes> types;
  std::uint64_t pictureBytes = tail.Length();
  if (HasRecord(tail)) {
    const SauceRecord record = RecordOf(tail);
    types = RecordTypesOf(record);
    pictureBytes = PictureLength(tail, LocateTrailer(tail, record.comments).keptLength);
  }
  return std::make_unique<PictureReader>(files, std::move(file), pictureBytes, types, fileName);
}

}  // namespace kolvare
