// An ARJ archive's directory, read from its headers: the main header (after a self-extracting
// stub, if any), then one local header per member up to the end marker. Every header is checked
// against its CRC-32 before a field of it is used; the first header that is cut short or fails
// stops the listing, with the members before it kept. Names and comments are CP437 bytes as
// stored, with '/' between folders.
//
//   const ArjArchive archive = ReadArjArchive(bytes);
//   for (const ArjMember& member : archive.members)
//     if (member.problem.empty()) ReadArjContent(bytes, member, keepTail);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolvare {

// The bits of a header's flags byte.
enum ArjFlag : std::uint8_t {
  kArjGarbled = 0x01,       // encrypted with a password
  kArjVolume = 0x04,        // main: more volumes follow; member: continues in the next volume
  kArjExtendedFile = 0x08,  // member: begins in an earlier volume
  kArjPathSymbol = 0x10,    // '\' was turned into '/'
  kArjBackup = 0x20,
};

enum class ArjFileType : std::uint8_t {
  Binary = 0,
  Text = 1,
  Comment = 2,  // the main header's type
  Directory = 3,
  VolumeLabel = 4,
  ChapterLabel = 5,
};

// What the main header and the local headers have in common.
struct ArjHeader {
  std::uint8_t archiverVersion = 0;
  std::uint8_t minimumVersion = 0;
  std::uint8_t hostOs = 0;  // 0 MS-DOS, 2 Unix, ...
  std::uint8_t flags = 0;   // ArjFlag bits
  ArjFileType fileType = ArjFileType::Binary;
  std::uint32_t dosDateTime = 0;  // time in the low word, date in the high word
  std::string name;
  std::string comment;
};

struct ArjMember : ArjHeader {
  std::uint8_t method = 0;
  std::uint32_t storedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t crc32 = 0;
  std::uint16_t fileMode = 0;
  std::uint64_t dataOffset = 0;  // where its stored bytes begin in the archive
  std::string problem;           // why its content cannot be read: "" when it can
};

struct ArjArchive {
  std::uint64_t start = 0;  // where the main header begins: past a self-extracting stub
  ArjHeader main;
  std::vector<ArjMember> members;
  std::string problem;  // why the listing stopped before the end marker: "" when it did not
};

ArjArchive ReadArjArchive(std::span<const std::uint8_t> archive);

}  // namespace kolvare
