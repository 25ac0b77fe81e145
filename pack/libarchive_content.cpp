// libarchive hands a member's data as blocks at offsets; a sparse tar leaves holes between them,
// which are the content's zeros and count against the limits like any other content.
#include "pack/libarchive_content.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>

#include "pack/libarchive_reader.h"
#include "pack/pack_limits.h"
#include "pack/pack_reader.h"

namespace kolvare {
namespace {

// Why `content` bytes of `member` are too many, or "".
std::string Overrun(std::uint64_t content, const LibarchiveMember& member,
                    const ArchiveSource& source) {
  if (member.sizeStated && content > member.size) return "its content is longer than its size";
  if (!WithinPackLimits(content, source.Length())) return "it unpacks to far more than its archive";
  return "";
}

// Moves the reader to `member`'s entry: "" when it stands there.
std::string FindEntry(LibarchiveReader& reader, const LibarchiveMember& member) {
  archive_entry* entry = nullptr;
  for (std::size_t index = 0; index <= member.index; ++index) {
    if (index > 0)
      if (std::string problem = reader.PassOver(); !problem.empty()) return problem;
    const int status = archive_read_next_header(reader.handle(), &entry);
    if (status == ARCHIVE_EOF) return kArchiveChanged;
    if (status < ARCHIVE_WARN) return reader.Error();
  }
  return LibarchiveReader::NameOf(entry) == member.name ? "" : kArchiveChanged;
}

}  // namespace

std::string ReadLibarchiveContent(const ArchiveSource& source, const LibarchiveMember& member,
                                  const ContentSink& sink) {
  if (!member.problem.empty()) return member.problem;
  LibarchiveReader reader(source);
  if (!reader.problem().empty()) return reader.problem();
  if (std::string problem = FindEntry(reader, member); !problem.empty()) return problem;
  if (member.directory) return "";
  static constexpr std::array<std::uint8_t, 64 * 1024> kZeros{};
  std::uint64_t content = 0;
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(reader.handle(), &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK) return reader.Error();
    if (offset < 0 || static_cast<std::uint64_t>(offset) < content)
      return "its content goes back over itself";
    while (content < static_cast<std::uint64_t>(offset)) {
      const std::size_t hole =
          std::min<std::uint64_t>(kZeros.size(), static_cast<std::uint64_t>(offset) - content);
      if (std::string problem = Overrun(content + hole, member, source); !problem.empty())
        return problem;
      if (!sink({kZeros.data(), hole})) return "";
      content += hole;
    }
    if (std::string problem = Overrun(content + size, member, source); !problem.empty())
      return problem;
    if (size > 0 && !sink({static_cast<const std::uint8_t*>(block), size})) return "";
    content += size;
  }
  if (member.sizeStated && content < member.size) return "its content ends before its size";
  return "";
}

}  // namespace kolvare
