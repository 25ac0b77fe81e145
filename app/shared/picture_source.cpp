// The trailer is found on the descriptor that is then read, by the rule every trailer operation
// uses, so a record or comment block is never taken for picture bytes. The first block is read
// before the format is chosen, since a header in it may name the format.
#include "app/shared/picture_source.h"

#include <algorithm>

#include "art/upward_scan.h"
#include "platform/dos/directory_tree.h"
#include "sauce/record_types.h"
#include "trailer/file_tail.h"
#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

// The first screen of a picture rarely needs more than a few KiB: reading starts small, in one
// read for an 80x25 screen of colourful ANSI, and doubles up to the block size the rest is read in.
constexpr std::uint64_t kFirstBlockBytes = 8 * 1024;
constexpr std::uint64_t kBlockBytes = 64 * 1024;
// The format is chosen from the first block alone.
static_assert(kFirstBlockBytes >= kProofBytes);
// Fed at once up to what nearly every first screen needs, then a slice at a time while rows are
// wanted, so the interpreter stops near the last row asked for rather than at the end of a block
// (a slice's end costs a little: the sequence it cuts is read a byte at a time).
constexpr std::size_t kFirstFeedBytes = 4 * 1024;
constexpr std::size_t kSliceBytes = 512;

// The bytes in front of a file's trailer, less the 1Ah that marks the end of the content, which
// formats whose every byte is data would otherwise take for a cell; a file without a record is
// all picture.
struct PictureSpan {
  std::uint64_t bytes = 0;
  std::optional<RecordTypes> types;
};

PictureSpan SpanIn(const FileTail& tail) {
  if (!HasRecord(tail)) return {tail.Length(), std::nullopt};
  const SauceRecord record = RecordOf(tail);
  const std::uint64_t kept = LocateTrailer(tail, record.comments).keptLength;
  return {EndsInMarker(tail, kept) ? kept - 1 : kept, RecordTypesOf(record)};
}

PictureSpan SpanOf(FileSystem& files, File& file, const FileTail* shown) {
  if (shown != nullptr && shown->identity == file.OpenedAs()) return SpanIn(*shown);
  return SpanIn(ReadTail(files, file, file.OpenedAs()));
}

}  // namespace

PictureReader::PictureReader(FileSystem& files, std::unique_ptr<File> file,
                             const std::string& fileName, const PictureOptions& options,
                             const FileTail* shown)
    : files_(files), file_(std::move(file)) {
  const PictureSpan span = SpanOf(files_, *file_, shown);
  pictureBytes_ = span.bytes;
  block_.reset(new char[static_cast<std::size_t>(std::min(pictureBytes_, kBlockBytes))]);
  Hold();
  settings_ = ChooseArtSettings(span.types, fileName, {block_.get(), held_}, pictureBytes_);
  if (options.width) settings_.width = *options.width;
  art_ = std::make_unique<ArtInterpreter>(settings_);
  if (options.settling) art_->SettleFrom(SettledFrom());
  animated_ = span.types && span.types->dataType == kCharacterDataType &&
              span.types->fileType == kAnsimationFileType;
  if (!options.paced) FeedHeld(kFirstFeedBytes);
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

void PictureReader::ReadBytes(std::uint64_t bytes) {
  while (!Complete() && BytesFed() < bytes) {
    if (fed_ == held_) Hold();
    FeedHeld(static_cast<std::size_t>(std::min<std::uint64_t>(bytes - BytesFed(), held_ - fed_)));
  }
}

std::uint64_t PictureReader::SettledFrom() {
  std::optional<UpwardScan> scan = UpwardScanFor(settings_.format);
  if (!scan) return pictureBytes_;  // settled only once read to the end
  if (!scan->NeedsContent()) return 0;
  return scan->SettledFromEnd(
      pictureBytes_,
      [this](std::uint64_t offset, char* into, std::size_t count) {
        files_.ReadAt(*file_, offset, into, count);
      },
      kBlockBytes);
}

std::unique_ptr<PictureReader> OpenPicture(FileSystem& files, const std::string& path,
                                           const std::string& fileName, const FileTail* shown,
                                           const PictureOptions& options) {
  // The scan saw a regular file here, but maybe long ago: look again before opening, so a device
  // or FIFO put under the name since is never opened.
  if (KindOfPath(path) != PathKind::RegularFile) return nullptr;
  auto file = std::make_unique<File>();
  if (files.OpenForReading(*file, path) != 0) return nullptr;
  return std::make_unique<PictureReader>(files, std::move(file), fileName, options, shown);
}

}  // namespace kolvare
