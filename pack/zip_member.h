// One member of a ZIP archive as its central directory describes it, with what the reader found
// wrong with it. The name is kept as stored; its text is code page 437 unless the member says
// UTF-8 (or carries a Unicode path that still matches the stored name).
#pragma once

#include <cstdint>
#include <string>

#include "pack/zip_records.h"

namespace kolvare {

enum class NameEncoding { Cp437, Utf8 };

struct ZipMember {
  std::string nameBytes;
  NameEncoding encoding = NameEncoding::Cp437;
  // The name as UTF-8 when the archive gives it so (the UTF-8 flag, or a Unicode path field whose
  // check matches `nameBytes`); empty for a code page 437 name.
  std::string utf8Name;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint64_t storedSize = 0;
  std::uint64_t size = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
  std::uint64_t localHeaderOffset = 0;  // as stated; the archive's prefix is not added
  std::uint64_t dataOffset = 0;         // in the file, found through the local header
  // Why the member cannot be read, as a sentence part; "" when nothing is known against it.
  std::string problem;

  bool Encrypted() const { return (flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0; }
  bool HasDataDescriptor() const { return (flags & kFlagDataDescriptor) != 0; }
  bool IsDirectory() const { return !nameBytes.empty() && nameBytes.back() == '/'; }
};

}  // namespace kolvare
