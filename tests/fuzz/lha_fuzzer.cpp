// Fuzzes the LHA reader and its method decoders. The whole input is read as an archive, as it
// stands and with the sum of every level 0 and 1 header mended (so changed fields get past the
// check): every member the reader lets through must have a name that stays inside the archive,
// and its content may never exceed its size, nor fall short of it when the reader says it is
// whole. The input from its fourth byte is also fed straight to one method decoder (first byte)
// with a size (next two bytes, little-endian), under the same rule.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pack/lha_archive.h"
#include "pack/lha_content.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/lha_encoders.h"

namespace kolvare {
namespace {

// The input with the sum of each level 0 or 1 header that fits rewritten to match.
std::vector<std::uint8_t> Mended(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> bytes(input.begin(), input.end());
  for (std::size_t at = 0; at + 22 <= bytes.size(); ++at) {
    if (bytes[at + 2] != '-' || bytes[at + 6] != '-' || bytes[at + 20] > 1) continue;
    const std::size_t size = bytes[at];
    if (size < 20 || bytes.size() - at < size + 2) continue;
    unsigned sum = 0;
    for (std::size_t index = at + 2; index < at + 2 + size; ++index) sum += bytes[index];
    bytes[at + 1] = static_cast<std::uint8_t>(sum);
  }
  return bytes;
}

void ReadAll(std::span<const std::uint8_t> input) {
  const LhaArchive archive = ReadLhaArchive(input);
  for (const LhaMember& member : archive.members) {
    if (!member.problem.empty()) continue;
    CheckMember(member.name, member.size, !member.directory,
                [&](const ContentSink& sink) { return ReadLhaContent(input, member, sink); });
  }
}

void FuzzOne(std::span<const std::uint8_t> input) {
  ReadAll(input);
  const std::vector<std::uint8_t> mended = Mended(input);
  ReadAll(mended);
  if (input.size() < 3) return;
  const std::string& method = testing::kLhaMethods[input[0] % testing::kLhaMethods.size()];
  CheckedDecode(LhaMethod(method), input.subspan(3),
                input[1] | static_cast<std::uint64_t>(input[2]) << 8);
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne({data, size});
  return 0;
}
