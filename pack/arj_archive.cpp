// A header: id 60h EAh, the basic header's size (0 ends the archive, at most 2600), the basic
// header, its CRC-32, then extended headers (a size, the bytes, their CRC-32) up to a size of 0.
// The basic header holds fixed fields ("first header size" bytes long), then the name and the
// comment, each ended by a NUL.
#include "pack/arj_archive.h"

#include <zlib.h>

#include <optional>
#include <string_view>

#include "pack/arj_content.h"
#include "pack/member_name.h"
#include "pack/pack_limits.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kId0 = 0x60;
constexpr std::uint8_t kId1 = 0xEA;
constexpr std::size_t kLargestBasicHeader = 2600;
constexpr std::size_t kFixedFields = 30;  // the fields every header's fixed part holds

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(bytes, at)) |
         static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16;
}

std::string At(std::uint64_t offset) {
  return " at byte " + std::to_string(offset);
}

// One header read at an offset: its basic header ("" for the end marker) and where it ends.
struct RawHeader {
  std::span<const std::uint8_t> basic;
  std::uint64_t end = 0;
  std::string problem;
};

RawHeader ReadRawHeader(std::span<const std::uint8_t> archive, std::uint64_t offset) {
  RawHeader header;
  const std::uint64_t length = archive.size();
  if (length - offset < 4) return {{}, 0, "the archive is cut short" + At(offset)};
  if (archive[offset] != kId0 || archive[offset + 1] != kId1)
    return {{}, 0, "no header stands" + At(offset)};
  const std::size_t size = Le16(archive, offset + 2);
  if (size == 0) return {{}, offset + 4, ""};
  if (size > kLargestBasicHeader) return {{}, 0, "the header" + At(offset) + " is too large"};
  if (length - offset - 4 < size + 4) return {{}, 0, "the archive is cut short" + At(offset)};
  header.basic = archive.subspan(offset + 4, size);
  if (Crc32(header.basic) != Le32(archive, offset + 4 + size))
    return {{}, 0, "the header" + At(offset) + " fails its CRC check"};
  std::uint64_t at = offset + 4 + size + 4;
  for (;;) {
    if (length - at < 2) return {{}, 0, "the archive is cut short" + At(at)};
    const std::size_t extended = Le16(archive, at);
    at += 2;
    if (extended == 0) break;
    if (length - at < extended + 4) return {{}, 0, "the archive is cut short" + At(at)};
    if (Crc32(archive.subspan(at, extended)) != Le32(archive, at + extended))
      return {{}, 0, "the extended header" + At(at - 2) + " fails its CRC check"};
    at += extended + 4;
  }
  header.end = at;
  return header;
}

// The text from `at` to its NUL, moving `at` past the NUL; none when the header ends first.
std::optional<std::string> NulEnded(std::span<const std::uint8_t> basic, std::size_t& at) {
  for (std::size_t end = at; end < basic.size(); ++end) {
    if (basic[end] != 0) continue;
    std::string text(reinterpret_cast<const char*>(basic.data() + at), end - at);
    at = end + 1;
    return text;
  }
  return std::nullopt;
}

// The fields both kinds of header share; false when the fixed part or the texts do not fit.
bool ReadCommon(std::span<const std::uint8_t> basic, ArjHeader& header) {
  const std::size_t fixed = basic[0];
  if (fixed < kFixedFields || fixed > basic.size()) return false;
  header.archiverVersion = basic[1];
  header.minimumVersion = basic[2];
  header.hostOs = basic[3];
  header.flags = basic[4];
  header.fileType = static_cast<ArjFileType>(basic[6]);
  header.dosDateTime = Le32(basic, 8);
  std::size_t at = fixed;
  std::optional<std::string> name = NulEnded(basic, at);
  std::optional<std::string> comment = name ? NulEnded(basic, at) : std::nullopt;
  if (!comment) return false;
  for (char& byte : *name)
    if (byte == '\\') byte = '/';
  header.name = std::move(*name);
  header.comment = std::move(*comment);
  return true;
}

// A header whose CRC holds and whose type is the main header's, not a member's found first.
bool IsMainHeader(std::span<const std::uint8_t> archive, std::uint64_t offset) {
  const RawHeader header = ReadRawHeader(archive, offset);
  return header.problem.empty() && header.basic.size() > kFixedFields &&
         static_cast<ArjFileType>(header.basic[6]) == ArjFileType::Comment;
}

// Where the main header stands: at the start, or after a stub within kPackStubReach.
std::optional<std::uint64_t> FindMainHeader(std::span<const std::uint8_t> archive) {
  const std::uint64_t reach = std::min<std::uint64_t>(archive.size(), kPackStubReach);
  for (std::uint64_t offset = 0; offset + 1 < reach; ++offset)
    if (archive[offset] == kId0 && archive[offset + 1] == kId1 && IsMainHeader(archive, offset))
      return offset;
  return std::nullopt;
}

std::string MemberProblem(const ArjMember& member) {
  if (std::string problem = MemberNameProblem(member.name); !problem.empty()) return problem;
  if (member.flags & kArjGarbled) return "it is encrypted (garbled with a password)";
  if (member.flags & kArjExtendedFile) return "it begins in an earlier volume";
  if (member.flags & kArjVolume) return "it continues in the next volume";
  if (!ArjMethod(member.method))
    return "it is packed with method " + std::to_string(member.method) + ", which is unknown";
  return "";
}

}  // namespace

ArjArchive ReadArjArchive(std::span<const std::uint8_t> archive) {
  ArjArchive result;
  const std::optional<std::uint64_t> start = FindMainHeader(archive);
  if (!start) {
    result.problem = "no ARJ main header was found";
    return result;
  }
  result.start = *start;
  const RawHeader main = ReadRawHeader(archive, *start);
  if (!ReadCommon(main.basic, result.main)) {
    result.problem = "the main header's fields do not fit in it";
    return result;
  }
  std::uint64_t offset = main.end;
  for (;;) {
    const RawHeader header = ReadRawHeader(archive, offset);
    if (!header.problem.empty()) {
      result.problem = header.problem;
      return result;
    }
    if (header.basic.empty()) return result;  // the end marker
    if (result.members.size() == kPackMostMembers) {
      result.problem =
          "the archive holds more than " + std::to_string(kPackMostMembers) + " members";
      return result;
    }
    ArjMember member;
    if (!ReadCommon(header.basic, member)) {
      result.problem = "the header" + At(offset) + " has fields that do not fit in it";
      return result;
    }
    member.method = header.basic[5];
    member.storedSize = Le32(header.basic, 12);
    member.size = Le32(header.basic, 16);
    member.crc32 = Le32(header.basic, 20);
    member.fileMode = Le16(header.basic, 26);
    member.dataOffset = header.end;
    member.problem = MemberProblem(member);
    if (archive.size() - header.end < member.storedSize) {
      member.problem = "its stored bytes are cut short";
      result.members.push_back(std::move(member));
      result.problem = "the archive is cut short" + At(archive.size());
      return result;
    }
    offset = header.end + member.storedSize;
    result.members.push_back(std::move(member));
  }
}

}  // namespace kolvare
