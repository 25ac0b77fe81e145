// The header levels share their first 21 bytes: the size (one byte, or two from level 2), the
// method between dashes at byte 2, stored and content sizes at 7 and 11, a time at 15 and the
// level at 20. Levels 0 and 1 hold the name in the basic header, a sum of its bytes at byte 1 and
// a DOS date and time; levels 2 and 3 hold Unix time and name themselves in extended headers.
// An extended header is its type, its data and the size of the next (0 after the last); level 1
// counts its extended headers in the stored size, levels 2 and 3 in the header's.
#include "pack/lha_archive.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "pack/lha_content.h"
#include "pack/member_name.h"
#include "pack/pack_limits.h"
#include "platform/dos/dos_date_time.h"

namespace kolvare {
namespace {

constexpr std::size_t kCommonFields = 22;  // up to the name's length (level 0, 1) or the CRC

enum ExtendedType : std::uint8_t {
  kHeaderCrc = 0x00,
  kFileName = 0x01,
  kDirectoryName = 0x02,
  kDosAttribute = 0x40,
  kLargeSizes = 0x42,
  kUnixTime = 0x54,
};

std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int index = count - 1; index >= 0; --index) value = value << 8 | bytes[at + index];
  return value;
}

std::string At(std::uint64_t offset) {
  return " at byte " + std::to_string(offset);
}

// The CRC-16 of a header, taken with its own CRC's two bytes (at `crcAt`) as zeros.
std::uint16_t HeaderCrc(std::span<const std::uint8_t> header, std::size_t crcAt) {
  std::uint16_t crc = 0;
  for (std::size_t at = 0; at < header.size(); ++at)
    crc = UpdateLhaCrc(crc, at == crcAt || at == crcAt + 1 ? 0 : header[at]);
  return crc;
}

// Separators as DOS (backslash) and LHA's extended headers (0xFF) write them, made '/'.
std::string WithSlashes(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  std::replace(text.begin(), text.end(), '\\', '/');
  std::replace(text.begin(), text.end(), '\xFF', '/');
  return text;
}

// One header read at an offset, the member it lists and where its stored bytes begin.
struct Header {
  LhaMember member;
  bool end = false;  // the end marker, or the end of the file between members
  std::string problem;
};

Header Failed(std::string problem) {
  Header header;
  header.problem = std::move(problem);
  return header;
}

class HeaderReader {
 public:
  HeaderReader(std::span<const std::uint8_t> archive, std::uint64_t offset)
      : archive_(archive), offset_(offset) {}

  Header Read() {
    const std::uint64_t length = archive_.size();
    if (offset_ == length || archive_[offset_] == 0) return {{}, true, ""};
    if (length - offset_ < kCommonFields) return Failed(CutShort(length));
    const std::span<const std::uint8_t> fields = archive_.subspan(offset_, kCommonFields);
    if (fields[2] != '-' || fields[6] != '-') return Failed("no LHA header stands" + At(offset_));
    member_.method.assign(fields.begin() + 2, fields.begin() + 7);
    member_.storedSize = LittleEndian(fields, 7, 4);
    member_.size = LittleEndian(fields, 11, 4);
    member_.level = fields[20];
    member_.directory = member_.method == "-lhd-";
    std::string problem;
    switch (member_.level) {
      case 0:
      case 1:
        problem = ReadOldLevels();
        break;
      case 2:
      case 3:
        problem = ReadNewLevels();
        break;
      default:
        problem = "the header" + At(offset_) + " is of level " + std::to_string(member_.level) +
                  ", which is unknown";
    }
    if (!problem.empty()) return Failed(problem);
    if (!directoryName_.empty() && directoryName_.back() != '/') directoryName_ += '/';
    member_.name = directoryName_ + member_.name;
    if (member_.directory && !member_.name.empty() && member_.name.back() == '/')
      member_.name.pop_back();
    return {std::move(member_), false, ""};
  }

 private:
  std::string CutShort(std::uint64_t at) const { return "the archive is cut short" + At(at); }
  std::string Malformed() const { return "the header" + At(offset_) + " is malformed"; }

  // Levels 0 and 1: the name in the basic header, its sum, then (level 1) extended headers in
  // what the stored size counts.
  std::string ReadOldLevels() {
    const std::size_t basic = archive_[offset_] + std::size_t{2};
    if (basic < kCommonFields + 2) return Malformed();
    if (archive_.size() - offset_ < basic) return CutShort(archive_.size());
    const std::span<const std::uint8_t> header = archive_.subspan(offset_, basic);
    unsigned sum = 0;
    for (const std::uint8_t byte : header.subspan(2)) sum += byte;
    if ((sum & 0xFF) != header[1]) return "the header" + At(offset_) + " fails its check sum";
    const std::size_t nameLength = header[21];
    const std::size_t least = kCommonFields + nameLength + 2 + (member_.level == 1 ? 3 : 0);
    if (basic < least) return Malformed();
    member_.attribute = header[19];
    member_.dosDateTime = static_cast<std::uint32_t>(LittleEndian(header, 15, 4));
    member_.name = WithSlashes(header.subspan(kCommonFields, nameLength));
    member_.crc16 = static_cast<std::uint16_t>(LittleEndian(header, kCommonFields + nameLength, 2));
    if (basic > kCommonFields + nameLength + 2)
      member_.hostOs = header[kCommonFields + nameLength + 2];
    std::uint64_t end = offset_ + basic;
    if (member_.level == 1) {
      const std::uint64_t start = end;
      const std::uint64_t next = LittleEndian(header, basic - 2, 2);
      if (std::string problem = ReadExtended(end, next, 2, archive_.size()); !problem.empty())
        return problem;
      if (end - start > member_.storedSize) return Malformed();
      member_.storedSize -= end - start;
    }
    member_.dataOffset = end;
    return "";
  }

  // Levels 2 and 3: the whole header's size, Unix time, extended headers within the header.
  std::string ReadNewLevels() {
    const bool three = member_.level == 3;
    const std::size_t fixed = three ? 32 : 26;
    if (archive_.size() - offset_ < fixed) return CutShort(archive_.size());
    const std::span<const std::uint8_t> fields = archive_.subspan(offset_, fixed);
    if (three && LittleEndian(fields, 0, 2) != 4) return Malformed();
    const std::uint64_t whole = three ? LittleEndian(fields, 24, 4) : LittleEndian(fields, 0, 2);
    if (whole < fixed) return Malformed();
    if (archive_.size() - offset_ < whole) return CutShort(archive_.size());
    member_.dosDateTime = DosDateTime(static_cast<std::int64_t>(LittleEndian(fields, 15, 4)));
    member_.crc16 = static_cast<std::uint16_t>(LittleEndian(fields, 21, 2));
    member_.hostOs = fields[23];
    std::uint64_t end = offset_ + fixed;
    const int sizeBytes = three ? 4 : 2;
    const std::uint64_t next = LittleEndian(fields, fixed - sizeBytes, sizeBytes);
    if (std::string problem = ReadExtended(end, next, sizeBytes, offset_ + whole); !problem.empty())
      return problem;
    if (crcAt_ && HeaderCrc(archive_.subspan(offset_, whole), *crcAt_ - offset_) !=
                      LittleEndian(archive_, *crcAt_, 2))
      return "the header" + At(offset_) + " fails its CRC check";
    member_.dataOffset = offset_ + whole;
    return "";
  }

  // The extended headers from `at`, the first `next` bytes long, none past `limit`; `at` ends
  // past the last.
  std::string ReadExtended(std::uint64_t& at, std::uint64_t next, int sizeBytes,
                           std::uint64_t limit) {
    while (next != 0) {
      const std::uint64_t least = 1 + static_cast<std::uint64_t>(sizeBytes);
      if (next < least) return Malformed();
      if (limit - at < next) return limit == archive_.size() ? CutShort(limit) : Malformed();
      const std::span<const std::uint8_t> extended = archive_.subspan(at, next);
      Apply(extended.front(), extended.subspan(1, next - least), at + 1);
      at += next;
      next = LittleEndian(extended, next - sizeBytes, sizeBytes);
    }
    return "";
  }

  void Apply(std::uint8_t type, std::span<const std::uint8_t> data, std::uint64_t dataAt) {
    switch (type) {
      case kHeaderCrc:
        if (data.size() >= 2) crcAt_ = dataAt;
        break;
      case kFileName:
        member_.name = WithSlashes(data);
        break;
      case kDirectoryName:
        directoryName_ = WithSlashes(data);
        break;
      case kDosAttribute:
        if (!data.empty()) member_.attribute = data[0];
        break;
      case kLargeSizes:
        if (data.size() < 16) break;
        member_.storedSize = LittleEndian(data, 0, 8);
        member_.size = LittleEndian(data, 8, 8);
        break;
      case kUnixTime:
        if (data.size() >= 4)
          member_.dosDateTime = DosDateTime(static_cast<std::int64_t>(LittleEndian(data, 0, 4)));
        break;
      default:
        break;
    }
  }

  std::span<const std::uint8_t> archive_;
  std::uint64_t offset_;
  LhaMember member_;
  std::string directoryName_;
  std::optional<std::uint64_t> crcAt_;  // where the header's own CRC stands
};

// The bytes a header at `offset` says it takes, as far as the archive holds them.
std::uint64_t ClaimedLength(std::span<const std::uint8_t> archive, std::uint64_t offset) {
  const std::uint64_t left = archive.size() - offset;
  const std::uint8_t level = archive[offset + 20];
  if (level < 2) return archive[offset] + 2u;
  if (level == 2) return std::min<std::uint64_t>(left, LittleEndian(archive, offset, 2));
  return left < 28 ? left : std::min<std::uint64_t>(left, LittleEndian(archive, offset + 24, 4));
}

// Where the first header stands: at the start, or after a stub within kPackStubReach. A stub
// full of false starts cannot make the search cost more than reading a few stubs' worth of
// headers.
std::optional<std::uint64_t> FindFirstHeader(std::span<const std::uint8_t> archive) {
  const std::uint64_t reach = std::min<std::uint64_t>(archive.size(), kPackStubReach);
  std::uint64_t budget = 32 * kPackStubReach;
  for (std::uint64_t offset = 0; offset + kCommonFields <= reach; ++offset) {
    if (archive[offset + 2] != '-' || archive[offset + 3] != 'l' || archive[offset + 6] != '-')
      continue;
    const std::uint64_t cost = ClaimedLength(archive, offset);
    if (cost > budget) return std::nullopt;
    budget -= cost;
    const Header header = HeaderReader(archive, offset).Read();
    if (header.problem.empty() && !header.end) return offset;
  }
  return std::nullopt;
}

// A method's name for a problem, as stored when it is plain text.
std::string MethodText(const std::string& method) {
  const bool plain = std::all_of(method.begin(), method.end(),
                                 [](char byte) { return byte > 0x20 && byte < 0x7F; });
  return plain ? "method " + method : "an unnamed method";
}

std::string MemberProblem(const LhaMember& member) {
  if (std::string problem = MemberNameProblem(member.name); !problem.empty()) return problem;
  if (member.directory) return "";
  if (!LhaMethod(member.method)) {
    const bool known = member.method == "-lh2-";
    return "it is packed with " + MethodText(member.method) +
           (known ? ", which this reader does not decode" : ", which is unknown");
  }
  if (!WithinPackLimits(member.size, member.storedSize))
    return "it unpacks to far more than its stored bytes";
  return "";
}

}  // namespace

LhaArchive ReadLhaArchive(std::span<const std::uint8_t> archive) {
  LhaArchive result;
  const std::optional<std::uint64_t> start = FindFirstHeader(archive);
  if (!start) {
    result.problem = "no LHA header was found";
    return result;
  }
  result.start = *start;
  std::unordered_set<std::string> names;
  for (std::uint64_t offset = *start;;) {
    Header header = HeaderReader(archive, offset).Read();
    if (!header.problem.empty()) {
      result.problem = header.problem;
      return result;
    }
    if (header.end) return result;
    if (result.members.size() == kPackMostMembers) {
      result.problem =
          "the archive holds more than " + std::to_string(kPackMostMembers) + " members";
      return result;
    }
    LhaMember& member = header.member;
    member.problem = MemberProblem(member);
    if (member.problem.empty() && !names.insert(member.name).second)
      member.problem = "an earlier member has the same name";
    if (archive.size() - member.dataOffset < member.storedSize) {
      member.problem = "its stored bytes are cut short";
      result.members.push_back(std::move(member));
      result.problem = "the archive is cut short" + At(archive.size());
      return result;
    }
    offset = member.dataOffset + member.storedSize;
    result.members.push_back(std::move(member));
  }
}

}  // namespace kolvare
