#include "pack/zip_directory.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "pack/member_name.h"
#include "pack/zip_extra_fields.h"
#include "pack/zip_limits.h"
#include "pack/zip_records.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr std::uint64_t kLongestComment = 0xFFFF;

using ByteSpan = std::span<const std::uint8_t>;

std::vector<std::uint8_t> ReadBytes(FileSystem& files, File& file, std::uint64_t position,
                                    std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) files.ReadAt(file, position, bytes.data(), count);
  return bytes;
}

// The end record nearest the end whose comment ends the file and whose directory ends where it
// begins; failing that, the nearest whose comment ends the file; failing that (bytes appended
// after the archive, a record appended to it), the nearest whose comment fits. So a comment that
// holds an end record of its own does not hide the archive.
std::optional<std::size_t> FindEndRecord(ByteSpan tail, std::uint64_t tailStart) {
  std::optional<std::size_t> ending;
  std::optional<std::size_t> fitting;
  for (std::size_t at = tail.size() >= sizeof(EndRecord) ? tail.size() - sizeof(EndRecord) + 1 : 0;
       at-- > 0;) {
    const auto end = RecordAt<EndRecord>(tail, at, kEndSignature);
    if (!end) continue;
    const std::uint64_t after = tail.size() - at - sizeof(EndRecord);
    const std::uint64_t commentLength = ReadZipInteger(end->commentLength);
    const bool consistent =
        ReadZipInteger(end->directoryOffset) + ReadZipInteger(end->directorySize) == tailStart + at;
    if (commentLength == after && consistent) return at;
    if (commentLength == after && !ending) ending = at;
    if (commentLength <= after && !fitting) fitting = at;
  }
  return ending ? ending : fitting;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = DecodeUtf8(text);
    if (decoded.length == 0) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

struct Extent {
  std::uint64_t entries;
  std::uint64_t size;
  std::uint64_t offset;
  bool oneDisk;
};

// The same fields of the end record and of the Zip64 end record.
template <typename Record>
Extent ExtentOf(const Record& end) {
  return {ReadZipInteger(end.entries), ReadZipInteger(end.directorySize),
          ReadZipInteger(end.directoryOffset),
          ReadZipInteger(end.disk) == 0 && ReadZipInteger(end.directoryDisk) == 0 &&
              ReadZipInteger(end.entriesOnDisk) == ReadZipInteger(end.entries)};
}

// The Zip64 end record named by a locator just before the end record at `endAt`, and where it
// lies: at its stated offset, or right before the locator when a prefix moved the archive.
std::optional<std::pair<Zip64EndRecord, std::uint64_t>> FindZip64End(FileSystem& files, File& file,
                                                                     std::uint64_t endAt) {
  if (endAt < sizeof(Zip64Locator) + sizeof(Zip64EndRecord)) return std::nullopt;
  const std::uint64_t locatorAt = endAt - sizeof(Zip64Locator);
  const auto locatorBytes = ReadBytes(files, file, locatorAt, sizeof(Zip64Locator));
  const auto locator = RecordAt<Zip64Locator>(locatorBytes, 0, kZip64LocatorSignature);
  if (!locator) return std::nullopt;
  const std::uint64_t stated = ReadZipInteger(locator->endOffset);
  for (const std::uint64_t at : {stated, locatorAt - sizeof(Zip64EndRecord)}) {
    if (at > locatorAt - sizeof(Zip64EndRecord)) continue;
    const auto bytes = ReadBytes(files, file, at, sizeof(Zip64EndRecord));
    if (const auto end = RecordAt<Zip64EndRecord>(bytes, 0, kZip64EndSignature))
      return std::pair{*end, at};
  }
  return std::nullopt;
}

ZipMember MemberFrom(const CentralHeader& header, ByteSpan name, ByteSpan extra) {
  ZipMember member;
  member.nameBytes.assign(name.begin(), name.end());
  member.flags = static_cast<std::uint16_t>(ReadZipInteger(header.facts.flags));
  member.method = static_cast<std::uint16_t>(ReadZipInteger(header.facts.method));
  member.crc = static_cast<std::uint32_t>(ReadZipInteger(header.facts.crc));
  member.dosDate = static_cast<std::uint16_t>(ReadZipInteger(header.facts.dosDate));
  member.dosTime = static_cast<std::uint16_t>(ReadZipInteger(header.facts.dosTime));
  Zip64Values values{ReadZipInteger(header.facts.size), ReadZipInteger(header.facts.storedSize),
                     ReadZipInteger(header.localHeaderOffset)};
  if (!ApplyZip64Field(extra, values, true)) member.problem = "its Zip64 sizes are missing";
  member.size = values.size;
  member.storedSize = values.storedSize;
  member.localHeaderOffset = values.offset;

  if ((member.flags & kFlagUtf8) && IsUtf8(member.nameBytes)) {
    member.encoding = NameEncoding::Utf8;
    member.utf8Name = member.nameBytes;
  } else if (const auto path = UnicodePath(extra, name); path && IsUtf8(*path)) {
    member.utf8Name = *path;
  }
  if (member.problem.empty()) member.problem = MemberNameProblem(member.nameBytes);
  if (member.problem.empty() && !member.utf8Name.empty())
    member.problem = MemberNameProblem(member.utf8Name);
  if (member.problem.empty() && member.Encrypted()) member.problem = "it is encrypted";
  return member;
}

// Two members that would land on one path: the later ones are refused.
void MarkDuplicateNames(std::vector<ZipMember>& members) {
  std::unordered_set<std::string> seen;
  seen.reserve(members.size());
  for (ZipMember& member : members) {
    std::string path = member.utf8Name.empty() ? member.nameBytes : member.utf8Name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!seen.insert(std::move(path)).second && member.problem.empty())
      member.problem = "another member has the same name";
  }
}

void ReadMembers(ByteSpan directory, std::uint64_t statedEntries, ZipDirectory& out) {
  out.members.reserve(
      std::min<std::uint64_t>(statedEntries, directory.size() / sizeof(CentralHeader)));
  for (std::size_t at = 0; at < directory.size();) {
    const auto header = RecordAt<CentralHeader>(directory, at, kCentralHeaderSignature);
    if (!header) {
      out.problem = "its central directory is damaged";
      return;
    }
    const std::size_t nameLength = ReadZipInteger(header->facts.nameLength);
    const std::size_t extraLength = ReadZipInteger(header->facts.extraLength);
    const std::size_t commentLength = ReadZipInteger(header->commentLength);
    const std::size_t variable = nameLength + extraLength + commentLength;
    if (directory.size() - at - sizeof(CentralHeader) < variable) {
      out.problem = "its central directory is damaged";
      return;
    }
    if (out.members.size() == kMostZipMembers) {
      out.problem = "it holds more than " + std::to_string(kMostZipMembers) + " members";
      return;
    }
    const ByteSpan name = directory.subspan(at + sizeof(CentralHeader), nameLength);
    const ByteSpan extra = directory.subspan(at + sizeof(CentralHeader) + nameLength, extraLength);
    out.members.push_back(MemberFrom(*header, name, extra));
    at += sizeof(CentralHeader) + variable;
  }
  // Writers without Zip64 let the 16-bit count wrap.
  if (out.members.size() % 0x10000 != statedEntries % 0x10000)
    out.problem = "its end record counts " + std::to_string(statedEntries) +
                  " members, its central directory " + std::to_string(out.members.size());
}

}  // namespace

ZipDirectory ReadZipDirectory(FileSystem& files, File& file, std::uint64_t length) {
  ZipDirectory out;
  const std::uint64_t tailStart =
      length - std::min<std::uint64_t>(length, sizeof(EndRecord) + kLongestComment);
  const auto tail = ReadBytes(files, file, tailStart, length - tailStart);
  const auto endIndex = FindEndRecord(tail, tailStart);
  if (!endIndex) {
    out.problem = "it has no ZIP end record (not a ZIP archive, or cut short)";
    return out;
  }
  const auto end = *RecordAt<EndRecord>(tail, *endIndex, kEndSignature);
  const ByteSpan comment =
      ByteSpan(tail).subspan(*endIndex + sizeof(EndRecord), ReadZipInteger(end.commentLength));
  out.comment.assign(comment.begin(), comment.end());

  std::uint64_t directoryEnd = tailStart + *endIndex;
  Extent extent = ExtentOf(end);
  if (const auto zip64 = FindZip64End(files, file, directoryEnd)) {
    extent = ExtentOf(zip64->first);
    directoryEnd = zip64->second;
  } else if (extent.offset == kZip64Marker32 && extent.size <= directoryEnd) {
    // Info-ZIP writing Zip64 to a pipe marks the offset but writes no Zip64 end record: the
    // directory can only end where the end record begins.
    extent.offset = directoryEnd - extent.size;
  }
  if (!extent.oneDisk) {
    out.problem = "it spans several disks";
    return out;
  }
  if (extent.entries > kMostZipMembers) {
    out.problem = "it holds more than " + std::to_string(kMostZipMembers) + " members";
    return out;
  }
  if (extent.size > kLargestCentralDirectory) {
    out.problem = "its central directory is larger than " +
                  std::to_string(kLargestCentralDirectory >> 20) + " MiB";
    return out;
  }
  if (extent.size > directoryEnd || extent.offset > directoryEnd - extent.size) {
    out.problem = "its central directory lies past the end of the file (cut short)";
    return out;
  }
  out.directoryStart = directoryEnd - extent.size;
  out.directoryEnd = directoryEnd;
  out.endRecordAt = tailStart + *endIndex;
  out.zip64 = directoryEnd != out.endRecordAt;
  out.prefixBytes = out.directoryStart - extent.offset;
  const auto directory = ReadBytes(files, file, out.directoryStart, extent.size);
  ReadMembers(directory, extent.entries, out);
  MarkDuplicateNames(out.members);
  return out;
}

}  // namespace kolvare
