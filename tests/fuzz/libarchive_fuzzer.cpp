// Fuzzes the libarchive reader: the whole input is read as an archive (RAR 4 and 5, 7z, tar and
// tar in a filter). Every member it lets through must have a name that stays inside the
// archive and that no earlier member let through has, and its content may never exceed its
// stated size nor the pack limits, nor fall short of the stated size when the reader says it is
// whole.
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "pack/libarchive_archive.h"
#include "pack/libarchive_content.h"
#include "pack/pack_limits.h"
#include "tests/fuzz/fuzz_checks.h"

namespace kolvare {
namespace {

void FuzzOne(std::span<const std::uint8_t> input) {
  const ArchiveSource source(input);
  const LibarchiveArchive archive = ReadLibarchiveArchive(source);
  Expect(archive.members.size() <= kPackMostMembers, "no more members than the limit");
  std::set<std::string> names;
  for (const LibarchiveMember& member : archive.members) {
    if (!member.problem.empty()) continue;
    Expect(StaysInside(member.name), "a member let through stays inside the archive");
    Expect(names.insert(member.name).second, "a member let through has a name of its own");
    std::uint64_t content = 0;
    const std::string problem =
        ReadLibarchiveContent(source, member, [&](std::span<const std::uint8_t> piece) {
          content += piece.size();
          Expect(!member.sizeStated || content <= member.size, "no more content than its size");
          Expect(content <= kPackMostContent &&
                     content <= kPackRatioFloor + kPackMostRatio * input.size(),
                 "no more content than the pack limits");
          return true;
        });
    Expect(!problem.empty() || member.directory || !member.sizeStated || content == member.size,
           "a whole member is exactly its size");
  }
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne({data, size});
  return 0;
}
