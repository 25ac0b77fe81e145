#include "pack/archive_source.h"

#include <algorithm>
#include <cstring>

namespace kolvare {

std::size_t ArchiveSource::ReadAt(std::uint64_t position, std::uint8_t* buffer,
                                  std::size_t count) const {
  if (position >= length_) return 0;
  const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - position));
  if (files_)
    files_->ReadAt(*file_, position, buffer, length);
  else
    std::memcpy(buffer, bytes_.data() + position, length);
  return length;
}

}  // namespace kolvare
