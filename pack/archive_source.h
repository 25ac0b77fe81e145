// The bytes an archive is read from: held in memory, or an open file read through the file
// services a block at a time. Reads stop at the length the source had when it was made, so a
// file that grows meanwhile is read as it was, and a read never asks the file for bytes it lacks.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dos/files.h"

namespace kolvare {

class ArchiveSource {
 public:
  explicit ArchiveSource(std::span<const std::uint8_t> bytes)
      : bytes_(bytes), length_(bytes.size()) {}
  ArchiveSource(FileSystem& files, File& file)
      : files_(&files), file_(&file), length_(files.Identify(file).length) {}

  std::uint64_t Length() const { return length_; }
  // The bytes themselves when they are in memory, else none.
  const std::uint8_t* Memory() const { return files_ ? nullptr : bytes_.data(); }
  // Copies up to `count` bytes from `position` into `buffer`: how many (fewer at the end).
  std::size_t ReadAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count) const;

 private:
  std::span<const std::uint8_t> bytes_;
  FileSystem* files_ = nullptr;
  File* file_ = nullptr;
  std::uint64_t length_;
};

}  // namespace kolvare
