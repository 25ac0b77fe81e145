// The new archive is laid out as the old one with each replaced member's span (its local header
// up to the next member's, or the directory) swapped for its new bytes: the runs between are
// copied whole, in the kernel where it can, so a copied member keeps every byte (descriptor,
// extra fields, anything an old writer left between members) and the copy costs no more than the
// disk's own speed. Only offsets at or after a replaced span move, by what that span grew or
// shrank.
#include "pack/zip_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "pack/member_compressor.h"
#include "pack/zip64_values.h"
#include "pack/zip_records.h"
#include "platform/dos/replacement_file.h"

namespace kolvare {
namespace {

// Larger than any one central directory entry (46 bytes and three fields of at most 65,535).
constexpr std::size_t kWindow = 256 * 1024;
// The end records and comment take 64 KiB at most; a Zip64 end record may add some data of its
// own, never this much in any archive met.
constexpr std::uint64_t kLongestEndRecords = 1 << 20;
constexpr std::uint16_t kStoreMethod = 0;
constexpr std::uint16_t kDeflateMethod = 8;
constexpr std::uint16_t kDeflateVersion = 20;
constexpr std::uint16_t kZip64Version = 45;
// Bits that described the old data: its descriptor, and Deflate's or Implode's options.
constexpr std::uint16_t kFlagsOfOldData = kFlagDataDescriptor | 0x0006;

constexpr const char* kChanged = "it changed on disk since it was read";

using Bytes = std::vector<std::uint8_t>;

// A replaced member's span in the old archive and in the new one.
struct Replaced {
  std::size_t index;
  const ContentSource* content;
  std::uint64_t oldStart;
  std::uint64_t oldEnd;
  std::uint64_t newStart = 0;
  std::uint64_t newEnd = 0;
  WrittenMember written;
};

// Bytes of the old archive read through a window that moves forward.
class WindowReader {
 public:
  WindowReader(FileSystem& files, File& file, std::uint64_t end)
      : files_(files), file_(file), end_(end) {}

  // `count` bytes at `position`, or nothing when they reach past the end.
  std::optional<std::span<const std::uint8_t>> At(std::uint64_t position, std::size_t count) {
    if (position > end_ || end_ - position < count) return std::nullopt;
    if (position < start_ || position - start_ + count > buffer_.size()) {
      buffer_.resize(static_cast<std::size_t>(
          std::min<std::uint64_t>(std::max(count, kWindow), end_ - position)));
      files_.ReadAt(file_, position, buffer_.data(), buffer_.size());
      start_ = position;
    }
    return std::span<const std::uint8_t>(buffer_).subspan(position - start_, count);
  }

 private:
  FileSystem& files_;
  File& file_;
  std::uint64_t end_;
  std::uint64_t start_ = 0;
  Bytes buffer_;
};

// Bytes for the new archive gathered and written a window at a time.
class WindowWriter {
 public:
  WindowWriter(ReplacementFile& out, std::uint64_t position) : out_(out), position_(position) {}

  std::string Append(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    return pending_.size() >= kWindow ? Flush() : "";
  }
  std::string Flush() {
    std::string why = out_.WriteAt(position_, pending_);
    position_ += pending_.size();
    pending_.clear();
    return why;
  }
  std::uint64_t Position() const { return position_ + pending_.size(); }

 private:
  ReplacementFile& out_;
  std::uint64_t position_;
  Bytes pending_;
};

template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record& record) {
  return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

MemberMethod NewMethod(const ZipMember& member) {
  return member.method == kStoreMethod ? MemberMethod::Store : MemberMethod::Deflate;
}

// The facts both headers of a replaced member state, for its new data.
void PutNewFacts(HeaderFacts& facts, ZipInteger<2>& versionNeeded, const ZipMember& member,
                 const WrittenMember& written) {
  const MemberMethod method = NewMethod(member);
  WriteZipInteger(facts.flags, member.flags & ~kFlagsOfOldData);
  WriteZipInteger(facts.method, method == MemberMethod::Store ? kStoreMethod : kDeflateMethod);
  WriteZipInteger(facts.crc, written.crc);
  const std::uint64_t version = ReadZipInteger(versionNeeded);
  if (method == MemberMethod::Deflate && (version & 0xFF) < kDeflateVersion)
    WriteZipInteger(versionNeeded, (version & 0xFF00) | kDeflateVersion);
}

std::string SentenceOf(const std::string& archiveProblem) {
  return archiveProblem.starts_with("it ") ? "the archive " + archiveProblem.substr(3)
                                           : archiveProblem;
}

class Rewrite {
 public:
  Rewrite(FileSystem& files, File& file, const ZipReader& zip, ReplacementFile& out)
      : files_(files), file_(file), zip_(zip), directory_(zip.Directory()), out_(out) {}

  std::string Run(std::span<const MemberReplacement> changes) {
    PlaceSpans(changes);
    std::uint64_t read = 0;
    std::uint64_t written = 0;
    for (Replaced& member : replaced_) {
      if (std::string why = out_.CopyFrom(file_, read, member.oldStart - read, written);
          !why.empty())
        return why;
      member.newStart = written + (member.oldStart - read);
      if (std::string why = WriteMember(member); !why.empty()) return why;
      read = member.oldEnd;
      written = member.newEnd;
    }
    if (std::string why = out_.CopyFrom(file_, read, directory_.directoryStart - read, written);
        !why.empty())
      return why;
    WindowWriter writer(out_, written + (directory_.directoryStart - read));
    const std::uint64_t newDirectoryStart = writer.Position();
    if (std::string why = WriteDirectory(writer); !why.empty()) return why;
    if (std::string why = WriteEndRecords(writer, newDirectoryStart); !why.empty()) return why;
    return writer.Flush();
  }

 private:
  // Each replaced member's span runs from its local header to the next member's, or to the
  // directory: what lay between goes with the old data.
  void PlaceSpans(std::span<const MemberReplacement> changes) {
    std::vector<std::uint64_t> starts;
    starts.reserve(zip_.Members().size());
    for (const ZipMember& member : zip_.Members()) starts.push_back(member.localHeaderOffset);
    std::sort(starts.begin(), starts.end());
    for (const MemberReplacement& change : changes) {
      const std::uint64_t start = zip_.Members()[change.index].localHeaderOffset;
      const auto next = std::upper_bound(starts.begin(), starts.end(), start);
      replaced_.push_back({change.index,
                           &change.content,
                           start,
                           next == starts.end() ? directory_.directoryStart : *next,
                           0,
                           0,
                           {}});
    }
    std::sort(replaced_.begin(), replaced_.end(),
              [](const Replaced& a, const Replaced& b) { return a.oldStart < b.oldStart; });
  }

  std::string WriteMember(Replaced& replaced) {
    const ZipMember& member = zip_.Members()[replaced.index];
    LocalHeader header;
    files_.ReadAt(file_, replaced.oldStart, &header, sizeof header);
    const std::size_t nameLength = ReadZipInteger(header.facts.nameLength);
    const std::size_t extraLength = ReadZipInteger(header.facts.extraLength);
    Bytes variable(nameLength + extraLength);
    if (!variable.empty())
      files_.ReadAt(file_, replaced.oldStart + sizeof header, variable.data(), variable.size());
    const std::uint64_t dataStart = replaced.newStart + sizeof header + variable.size();
    if (std::string why = WriteMemberData(*replaced.content, NewMethod(member), out_, dataStart,
                                          replaced.written);
        !why.empty())
      return why;

    PutNewFacts(header.facts, header.versionNeeded, member, replaced.written);
    Bytes extra(variable.begin() + static_cast<std::ptrdiff_t>(nameLength), variable.end());
    PutZip64Values({replaced.written.size, replaced.written.storedSize, 0}, header.facts.size,
                   header.facts.storedSize, nullptr, extra);
    // Deferred sizes stay deferred and new ones fit in 32 bits (content is bounded far below
    // 4 GiB), so the header keeps its length unless its Zip64 field was short of values.
    if (extra.size() != extraLength) return "its local header's Zip64 field is damaged";
    variable.resize(nameLength);
    variable.insert(variable.end(), extra.begin(), extra.end());
    if (std::string why = out_.WriteAt(replaced.newStart, BytesOf(header)); !why.empty())
      return why;
    if (std::string why = out_.WriteAt(replaced.newStart + sizeof header, variable); !why.empty())
      return why;
    replaced.newEnd = dataStart + replaced.written.storedSize;
    return "";
  }

  // Where a local header at `offset` of the old archive lies in the new one.
  std::uint64_t NewOffset(std::uint64_t offset) const {
    std::uint64_t moved = offset;
    for (const Replaced& member : replaced_) {
      if (member.oldStart == offset) return member.newStart;
      if (member.oldStart < offset)
        moved = moved - (member.oldEnd - member.oldStart) + (member.newEnd - member.newStart);
    }
    return moved;
  }

  const Replaced* ReplacedMember(std::size_t index) const {
    for (const Replaced& member : replaced_)
      if (member.index == index) return &member;
    return nullptr;
  }

  std::string WriteDirectory(WindowWriter& writer) {
    WindowReader reader(files_, file_, directory_.directoryEnd);
    std::uint64_t at = directory_.directoryStart;
    for (std::size_t index = 0; index < zip_.Members().size(); ++index) {
      const auto fixed = reader.At(at, sizeof(CentralHeader));
      const auto header =
          fixed ? RecordAt<CentralHeader>(*fixed, 0, kCentralHeaderSignature) : std::nullopt;
      if (!header) return kChanged;
      CentralHeader entry = *header;
      const std::size_t nameLength = ReadZipInteger(entry.facts.nameLength);
      const std::size_t extraLength = ReadZipInteger(entry.facts.extraLength);
      const std::size_t variableLength =
          nameLength + extraLength + ReadZipInteger(entry.commentLength);
      const auto variable = reader.At(at + sizeof entry, variableLength);
      if (!variable) return kChanged;
      Bytes bytes(variable->begin(), variable->end());
      at += sizeof entry + variableLength;

      const ZipMember& member = zip_.Members()[index];
      const std::uint64_t offset = NewOffset(member.localHeaderOffset);
      const Replaced* replaced = ReplacedMember(index);
      if (replaced != nullptr || offset != member.localHeaderOffset) {
        Bytes extra(bytes.begin() + static_cast<std::ptrdiff_t>(nameLength),
                    bytes.begin() + static_cast<std::ptrdiff_t>(nameLength + extraLength));
        Zip64Values values{member.size, member.storedSize, offset};
        if (replaced != nullptr) {
          PutNewFacts(entry.facts, entry.versionNeeded, member, replaced->written);
          values.size = replaced->written.size;
          values.storedSize = replaced->written.storedSize;
        }
        if (replaced == nullptr && ReadZipInteger(entry.localHeaderOffset) != kZip64Marker32 &&
            offset < kZip64Marker32) {
          WriteZipInteger(entry.localHeaderOffset, offset);  // nothing else of a copy changes
        } else {
          PutZip64Values(values, entry.facts.size, entry.facts.storedSize, &entry.localHeaderOffset,
                         extra);
          if (extra.size() > 0xFFFF) return "its central directory cannot take the new sizes";
          WriteZipInteger(entry.facts.extraLength, extra.size());
          bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(nameLength),
                      bytes.begin() + static_cast<std::ptrdiff_t>(nameLength + extraLength));
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(nameLength), extra.begin(),
                       extra.end());
        }
      }
      if (std::string why = writer.Append(BytesOf(entry)); !why.empty()) return why;
      if (std::string why = writer.Append(bytes); !why.empty()) return why;
    }
    if (at != directory_.directoryEnd) return kChanged;
    return "";
  }

  // The old end records and comment, byte for byte but for where the directory now lies; Zip64's
  // records are added when the directory moved past what 32 bits hold.
  std::string WriteEndRecords(WindowWriter& writer, std::uint64_t directoryStart) {
    const std::uint64_t directoryEnd = writer.Position();
    const std::uint64_t directorySize = directoryEnd - directoryStart;
    const std::uint64_t length = zip_.ReadAs().length - directory_.directoryEnd;
    if (length > kLongestEndRecords) return "its end records are too long";
    Bytes tail(static_cast<std::size_t>(length));
    files_.ReadAt(file_, directory_.directoryEnd, tail.data(), tail.size());
    const std::size_t endAt = directory_.endRecordAt - directory_.directoryEnd;
    auto end = RecordAt<EndRecord>(tail, endAt, kEndSignature);
    if (!end) return kChanged;

    const bool needZip64 = directoryStart >= kZip64Marker32 || directorySize >= kZip64Marker32;
    if (directory_.zip64) {
      auto zip64 = RecordAt<Zip64EndRecord>(tail, 0, kZip64EndSignature);
      auto locator =
          RecordAt<Zip64Locator>(tail, endAt - sizeof(Zip64Locator), kZip64LocatorSignature);
      if (!zip64 || !locator) return kChanged;
      WriteZipInteger(zip64->directorySize, directorySize);
      WriteZipInteger(zip64->directoryOffset, directoryStart);
      WriteZipInteger(locator->endOffset, directoryEnd);
      std::memcpy(tail.data(), &*zip64, sizeof *zip64);
      std::memcpy(tail.data() + endAt - sizeof *locator, &*locator, sizeof *locator);
    } else if (needZip64) {
      Zip64EndRecord zip64{};
      WriteZipInteger(zip64.signature, kZip64EndSignature);
      WriteZipInteger(zip64.recordSize, sizeof zip64 - 12);
      WriteZipInteger(zip64.versionMadeBy, kZip64Version);
      WriteZipInteger(zip64.versionNeeded, kZip64Version);
      WriteZipInteger(zip64.entriesOnDisk, zip_.Members().size());
      WriteZipInteger(zip64.entries, zip_.Members().size());
      WriteZipInteger(zip64.directorySize, directorySize);
      WriteZipInteger(zip64.directoryOffset, directoryStart);
      Zip64Locator locator{};
      WriteZipInteger(locator.signature, kZip64LocatorSignature);
      WriteZipInteger(locator.endOffset, directoryEnd);
      WriteZipInteger(locator.disks, 1);
      if (std::string why = writer.Append(BytesOf(zip64)); !why.empty()) return why;
      if (std::string why = writer.Append(BytesOf(locator)); !why.empty()) return why;
    }
    // Without a Zip64 end record a marker is a writer's slip (Info-ZIP streaming Zip64 writes
    // one): the true value goes in wherever it fits.
    const auto put32 = [&](ZipInteger<4>& field, std::uint64_t value) {
      const bool deferred = ReadZipInteger(field) == kZip64Marker32 && directory_.zip64;
      WriteZipInteger(field, deferred || value >= kZip64Marker32 ? kZip64Marker32 : value);
    };
    put32(end->directorySize, directorySize);
    put32(end->directoryOffset, directoryStart);
    std::memcpy(tail.data() + endAt, &*end, sizeof *end);
    return writer.Append(tail);
  }

  FileSystem& files_;
  File& file_;
  const ZipReader& zip_;
  const ZipDirectory& directory_;
  ReplacementFile& out_;
  std::vector<Replaced> replaced_;
};

}  // namespace

std::string RefusalOfZipChange(const ZipReader& zip, std::size_t index) {
  if (!zip.Problem().empty()) return SentenceOf(zip.Problem());
  if (zip.PrefixBytes() != 0) return "the archive is self-extracting (a program stands before it)";
  if (index >= zip.Members().size()) return "the archive has no such member";
  const ZipMember& member = zip.Members()[index];
  if (member.Encrypted()) return "it is encrypted";
  if (!member.problem.empty()) return member.problem;
  if (member.IsDirectory()) return "it is a folder";
  return zip.ReadProblem(index);
}

std::string RewriteZip(FileSystem& files, const std::string& path, File& file, const ZipReader& zip,
                       std::span<const MemberReplacement> changes) {
  std::vector<std::size_t> indexes;
  for (const MemberReplacement& change : changes) {
    if (std::string why = RefusalOfZipChange(zip, change.index); !why.empty()) return why;
    indexes.push_back(change.index);
  }
  std::sort(indexes.begin(), indexes.end());
  if (std::adjacent_find(indexes.begin(), indexes.end()) != indexes.end())
    return "one member is given two new contents";
  if (changes.empty()) return "";
  if (files.Identify(file) != zip.ReadAs()) return kChanged;
  // A rename needs no right to the file itself: a file marked read-only is kept from it here.
  if (files.RefusesWriting(file)) return "the archive is read-only";
  if (!files.LockExclusive(file)) return "another program is using the archive";
  ReplacementFile out(files);
  if (std::string why = out.Create(path); !why.empty()) return why;
  if (std::string why = out.Reserve(zip.ReadAs().length); !why.empty()) return why;
  if (std::string why = Rewrite(files, file, zip, out).Run(changes); !why.empty()) return why;
  return out.Commit(file, zip.ReadAs());
}

}  // namespace kolvare
