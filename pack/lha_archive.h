// An LHA (LZH) archive's directory, read from its headers: one header per member, each followed
// by the member's stored bytes, up to a header size of 0 or the end of the file, after a
// self-extracting stub if any. Headers of levels 0 to 3 are read; every header is checked by its
// sum (levels 0 and 1) or its CRC-16 (levels 2 and 3, when it carries one) before a field of it
// is used, and the first header that is cut short or fails stops the listing, with the members
// before it kept. Names are bytes as stored, with '/' between folders.
//
//   const LhaArchive archive = ReadLhaArchive(bytes);
//   for (const LhaMember& member : archive.members)
//     if (member.problem.empty()) ReadLhaContent(bytes, member, keepTail);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolvare {

struct LhaMember {
  std::string method;  // as stored between its dashes: "-lh5-"
  std::uint8_t level = 0;
  std::uint8_t hostOs = 0;     // 'M' MS-DOS, 'U' Unix, ...; 0 when the header names none
  std::uint8_t attribute = 0;  // MS-DOS's
  bool directory = false;      // a folder's entry, without content
  std::uint64_t storedSize = 0;
  std::uint64_t size = 0;
  std::uint16_t crc16 = 0;        // of the content
  std::uint32_t dosDateTime = 0;  // time in the low word, date in the high word
  std::string name;
  std::uint64_t dataOffset = 0;  // where its stored bytes begin in the archive
  std::string problem;           // why its content cannot be read: "" when it can
};

struct LhaArchive {
  std::uint64_t start = 0;  // where the first header begins: past a self-extracting stub
  std::vector<LhaMember> members;
  std::string problem;  // why the listing stopped before the end: "" when it did not
};

LhaArchive ReadLhaArchive(std::span<const std::uint8_t> archive);

}  // namespace kolvare
