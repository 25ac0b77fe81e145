// Descriptor: "KLVSTAGE", the completed length (8 bytes) and the trailer's length (4 bytes), both
// little-endian, then the SHA-256 of those 20 bytes followed by the trailer.
#include "tests/support/stage_fixture.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "trailer/sha256.h"

namespace kolvare::testing {
namespace {

void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string StagedFile(const std::string& completed, std::size_t trailerBytes, std::size_t oldEnd) {
  const std::string trailer = completed.substr(completed.size() - trailerBytes);
  std::string descriptor = "KLVSTAGE";
  AppendLittleEndian(descriptor, completed.size(), 8);
  AppendLittleEndian(descriptor, trailerBytes, 4);
  Sha256 digest;
  digest.Add(BytesOf(descriptor));
  digest.Add(BytesOf(trailer));
  for (const std::uint8_t byte : digest.Finish()) descriptor.push_back(static_cast<char>(byte));
  const std::size_t end = std::max(oldEnd, completed.size() + descriptor.size() + trailerBytes);
  std::string staged = completed;
  staged.resize(end - descriptor.size() - trailerBytes, '\0');
  return staged + descriptor + trailer;
}

}  // namespace kolvare::testing
