// Archives for the libarchive reader's tests: bsdtar (Debian's libarchive-tools) packs files put
// on disk into tar, tar in a filter and 7z; RAR, which no free Debian tool writes, is laid out
// byte by byte with its members stored, from the format's published header layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/format_fixtures.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {

inline constexpr const char* kBsdtarProgram = "/usr/bin/bsdtar";

// The archive bsdtar writes of `files` (in that order, their times set to `modified`, as `touch
// -d` reads it) with `options` (say "--format 7zip"), in `directory`. Folders in names are made.
std::string BsdtarPacked(const TempDir& directory, const std::vector<NamedBytes>& files,
                         const std::string& options, const std::string& modified);

// A RAR 4 archive, each member stored (method 0x30) with its CRC-32, stamped `dosDateTime`; with
// kRar4Password, each member is marked as encrypted (its bytes are not).
inline constexpr std::uint16_t kRar4Password = 0x0004;
std::string Rar4Stored(const std::vector<NamedBytes>& files, std::uint32_t dosDateTime,
                       std::uint16_t memberFlags = 0);
// A RAR 5 archive, each member stored (method 0) with its CRC-32, stamped `unixTime`.
std::string Rar5Stored(const std::vector<NamedBytes>& files, std::uint32_t unixTime);

}  // namespace kolvare::testing
