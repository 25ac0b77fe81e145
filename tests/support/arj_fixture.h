// ARJ archives for tests, made two independent ways: by Debian's arj program from files (the real
// packer, for every method's streams), and byte by byte from the format's header layout (for
// headers no packer writes: unsafe names, odd flags, broken fields).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/format_fixtures.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {

inline constexpr const char* kArjProgram = "/usr/bin/arj";

// The archive arj writes of `files` (in that order) with `switches` (say "-m4"), in `directory`;
// the archive and its further volumes, when the switches make any.
std::vector<std::string> ArjVolumes(const TempDir& directory, const std::vector<NamedBytes>& files,
                                    const std::string& switches);
std::string ArjPacked(const TempDir& directory, const std::vector<NamedBytes>& files,
                      const std::string& switches);

// One member laid out by hand: its content stored, CRC-32 and sizes taken from it unless given.
struct HandMember {
  std::string name{};
  std::string content{};
  std::uint8_t flags = 0;
  std::uint8_t method = 0;
  std::uint8_t fileType = 0;
  std::optional<std::uint32_t> crc32{};
  std::optional<std::uint32_t> size{};
  std::string extended{};  // one extended header's bytes, when not empty
};

// A header: id, size, the basic header, its CRC-32, the extended headers and their end.
std::string HandHeader(const std::string& basic, const std::string& extended = "");
std::string HandMemberHeader(const HandMember& member);
// The main header, the members and the end marker.
std::string HandArchive(const std::vector<HandMember>& members);

}  // namespace kolvare::testing
