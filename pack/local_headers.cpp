#include "pack/local_headers.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "pack/zip_extra_fields.h"
#include "pack/zip_records.h"

namespace kolvare {
namespace {

constexpr std::uint16_t kFlagsThatMustAgree = kFlagEncrypted | kFlagDataDescriptor;
constexpr const char* kDisagrees = "its local header disagrees with the central directory";

bool SameFacts(const ZipMember& member, const LocalHeader& header,
               std::span<const std::uint8_t> name, std::span<const std::uint8_t> extra) {
  const auto flags = static_cast<std::uint16_t>(ReadZipInteger(header.facts.flags));
  if (ReadZipInteger(header.facts.method) != member.method ||
      (flags & kFlagsThatMustAgree) != (member.flags & kFlagsThatMustAgree) ||
      std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) != member.nameBytes)
    return false;
  if (member.HasDataDescriptor()) return true;
  Zip64Values values{ReadZipInteger(header.facts.size), ReadZipInteger(header.facts.storedSize), 0};
  return ApplyZip64Field(extra, values, false) && ReadZipInteger(header.facts.crc) == member.crc &&
         values.size == member.size && values.storedSize == member.storedSize;
}

// Finds the member's data, or says why it cannot.
std::string LocateData(FileSystem& files, File& file, const ZipDirectory& directory,
                       ZipMember& member) {
  const std::uint64_t limit = directory.directoryStart;
  if (member.localHeaderOffset > limit - directory.prefixBytes ||
      limit - directory.prefixBytes - member.localHeaderOffset < sizeof(LocalHeader))
    return "its local header lies outside the archive";
  const std::uint64_t at = directory.prefixBytes + member.localHeaderOffset;
  LocalHeader header;
  files.ReadAt(file, at, &header, sizeof header);
  if (ReadZipInteger(header.signature) != kLocalHeaderSignature)
    return "its local header is missing";
  const std::size_t nameLength = ReadZipInteger(header.facts.nameLength);
  const std::size_t extraLength = ReadZipInteger(header.facts.extraLength);
  const std::uint64_t dataOffset = at + sizeof header + nameLength + extraLength;
  if (dataOffset > limit) return "its local header lies outside the archive";
  std::vector<std::uint8_t> variable(nameLength + extraLength);
  if (!variable.empty()) files.ReadAt(file, at + sizeof header, variable.data(), variable.size());
  const std::span<const std::uint8_t> bytes(variable);
  if (!SameFacts(member, header, bytes.first(nameLength), bytes.subspan(nameLength)))
    return kDisagrees;
  if (member.storedSize > limit - dataOffset) return "its data runs past the end of the members";
  member.dataOffset = dataOffset;
  return "";
}

void MarkOverlaps(ZipDirectory& directory) {
  struct Span {
    std::uint64_t start;
    std::uint64_t end;
    std::size_t index;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < directory.members.size(); ++i) {
    const ZipMember& member = directory.members[i];
    if (member.dataOffset == 0) continue;
    spans.push_back({directory.prefixBytes + member.localHeaderOffset,
                     member.dataOffset + member.storedSize, i});
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  const Span* reaching = nullptr;  // the span reaching furthest so far
  for (const Span& span : spans) {
    if (reaching != nullptr && span.start < reaching->end) {
      for (const std::size_t index : {reaching->index, span.index}) {
        std::string& problem = directory.members[index].problem;
        if (problem.empty()) problem = "its bytes overlap another member's";
      }
    }
    if (reaching == nullptr || span.end > reaching->end) reaching = &span;
  }
}

}  // namespace

void CheckLocalHeaders(FileSystem& files, File& file, ZipDirectory& directory) {
  for (ZipMember& member : directory.members) {
    const std::string problem = LocateData(files, file, directory, member);
    if (member.problem.empty()) member.problem = problem;
  }
  MarkOverlaps(directory);
}

}  // namespace kolvare
