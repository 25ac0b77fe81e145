// Fuzzes the ARJ reader and its method decoders. The whole input is read as an archive, as it
// stands and with every header's CRC-32 mended (so changed fields get past the check): every
// member the reader lets through must have a name that stays inside the archive, and its content
// may never exceed its size, nor fall short of it when the reader says it is whole. The input from
// its fourth byte is also fed straight to one method decoder (first byte) with a size (next two
// bytes, little-endian), under the same rule.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "pack/arj_archive.h"
#include "pack/arj_content.h"
#include "tests/fuzz/fuzz_checks.h"

namespace kolvare {
namespace {

// The input with the CRC-32 after each header id and size that fit rewritten to match.
std::vector<std::uint8_t> Mended(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> bytes(input.begin(), input.end());
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
    if (bytes[at] != 0x60 || bytes[at + 1] != 0xEA) continue;
    const std::size_t size = bytes[at + 2] | bytes[at + 3] << 8;
    if (size == 0 || size > 2600 || bytes.size() - at - 4 < size + 4) continue;
    const auto crc = static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], static_cast<uInt>(size)));
    for (int i = 0; i < 4; ++i)
      bytes[at + 4 + size + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
  return bytes;
}

void ReadAll(std::span<const std::uint8_t> input) {
  const ArjArchive archive = ReadArjArchive(input);
  for (const ArjMember& member : archive.members) {
    if (!member.problem.empty()) continue;
    const bool holdsContent = member.fileType != ArjFileType::Directory &&
                              member.fileType != ArjFileType::VolumeLabel &&
                              member.fileType != ArjFileType::ChapterLabel;
    CheckMember(member.name, member.size, holdsContent,
                [&](const ContentSink& sink) { return ReadArjContent(input, member, sink); });
  }
}

void FuzzOne(std::span<const std::uint8_t> input) {
  ReadAll(input);
  const std::vector<std::uint8_t> mended = Mended(input);
  ReadAll(mended);
  if (input.size() < 3) return;
  const MethodDecoder decoder = ArjMethod(static_cast<std::uint8_t>(input[0] % 5));
  CheckedDecode(decoder, input.subspan(3), input[1] | static_cast<std::uint64_t>(input[2]) << 8);
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne({data, size});
  return 0;
}
