// The seek callback lets 7z read its header at the end and RAR 5 find its blocks without reading
// what lies between; skip moves on without a read at all.
#include "pack/libarchive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>

#include "pack/pack_limits.h"

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// Whether a 7z's start header places its directory past the end of the archive. libarchive
// allocates the size it states before reading, so a few hostile bytes would ask for gigabytes.
bool SevenZipHeaderPastEnd(const ArchiveSource& source) {
  constexpr std::uint8_t kSignature[] = {'7', 'z', 0xbc, 0xaf, 0x27, 0x1c};
  std::uint8_t start[32];
  if (source.ReadAt(0, start, sizeof start) != sizeof start ||
      !std::equal(std::begin(kSignature), std::end(kSignature), start))
    return false;
  const auto field = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;) value = value << 8 | start[at + i];
    return value;
  };
  const std::uint64_t offset = field(12);
  const std::uint64_t size = field(20);
  const std::uint64_t room = source.Length() - sizeof start;
  return offset > room || size > room - offset;
}

}  // namespace

LibarchiveReader::LibarchiveReader(const ArchiveSource& source)
    : source_(source), archive_(archive_read_new()) {
  if (archive_ == nullptr) {
    problem_ = "there is no memory to read it";
    return;
  }
  archive_read_support_format_rar(archive_);
  archive_read_support_format_rar5(archive_);
  archive_read_support_format_lha(archive_);
  archive_read_support_format_7zip(archive_);
  archive_read_support_format_tar(archive_);
  archive_read_support_filter_gzip(archive_);
  archive_read_support_filter_bzip2(archive_);
  archive_read_support_filter_xz(archive_);
  if (SevenZipHeaderPastEnd(source_)) {
    problem_ = "its directory lies past the end of the file (cut short)";
    return;
  }
  if (source_.Memory() == nullptr) block_.resize(kBlockBytes);
  archive_read_set_callback_data(archive_, this);
  archive_read_set_read_callback(archive_, &LibarchiveReader::Read);
  archive_read_set_skip_callback(archive_, &LibarchiveReader::Skip);
  archive_read_set_seek_callback(archive_, &LibarchiveReader::Seek);
  if (archive_read_open1(archive_) != ARCHIVE_OK) problem_ = Error();
}

LibarchiveReader::~LibarchiveReader() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

std::string LibarchiveReader::Error() {
  const char* words = archive_error_string(archive_);
  if (words == nullptr) return "it could not be read";
  std::string text = "libarchive says: ";
  text += words;
  return text;
}

std::uint64_t LibarchiveReader::StreamRead() {
  return static_cast<std::uint64_t>(archive_filter_bytes(archive_, 0));
}

std::string LibarchiveReader::PassOver() {
  const int format = archive_format(archive_);
  const bool decodes = archive_filter_count(archive_) > 1 || format == ARCHIVE_FORMAT_7ZIP ||
                       format == ARCHIVE_FORMAT_RAR || format == ARCHIVE_FORMAT_RAR_V5;
  if (!decodes) return archive_read_data_skip(archive_) == ARCHIVE_OK ? "" : Error();
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(archive_, &block, &size, &offset);
    if (status == ARCHIVE_EOF) return "";
    if (status != ARCHIVE_OK) return Error();
    passedOver_ += size;
    if (!WithinPackLimits(std::max(passedOver_, StreamRead()), source_.Length()))
      return "it unpacks to far more than its own size";
  }
}

std::string LibarchiveReader::NameOf(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  if (name == nullptr) name = archive_entry_pathname_utf8(entry);
  return name == nullptr ? "" : name;
}

std::ptrdiff_t LibarchiveReader::Read(archive*, void* self, const void** block) {
  auto& reader = *static_cast<LibarchiveReader*>(self);
  const std::uint64_t length = reader.source_.Length();
  if (reader.position_ >= length) return 0;
  if (const std::uint8_t* memory = reader.source_.Memory()) {
    // All that is left at once: libarchive copies only what it must.
    *block = memory + reader.position_;
    const std::uint64_t left = length - reader.position_;
    reader.position_ = length;
    return static_cast<std::int64_t>(left);
  }
  const std::size_t count =
      reader.source_.ReadAt(reader.position_, reader.block_.data(), reader.block_.size());
  reader.position_ += count;
  *block = reader.block_.data();
  return static_cast<std::int64_t>(count);
}

std::int64_t LibarchiveReader::Skip(archive*, void* self, std::int64_t request) {
  auto& reader = *static_cast<LibarchiveReader*>(self);
  const std::uint64_t left =
      reader.source_.Length() - std::min(reader.position_, reader.source_.Length());
  const std::uint64_t skipped = std::min<std::uint64_t>(left, request < 0 ? 0 : request);
  reader.position_ += skipped;
  return static_cast<std::int64_t>(skipped);
}

std::int64_t LibarchiveReader::Seek(archive*, void* self, std::int64_t offset, int whence) {
  auto& reader = *static_cast<LibarchiveReader*>(self);
  const auto length = static_cast<std::int64_t>(reader.source_.Length());
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<std::int64_t>(reader.position_);
  if (whence == SEEK_END) base = length;
  if (offset < -base || offset > length - base) return ARCHIVE_FATAL;
  reader.position_ = static_cast<std::uint64_t>(base + offset);
  return base + offset;
}

}  // namespace kolvare
