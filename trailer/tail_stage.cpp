// Every check a stage must pass is one a piece of art could fail only by holding a copy of its own
// trailer, 52 bytes whose SHA-256 agrees with it and its position, and zeros exactly where they
// belong; so art is never cut as a stage, and a stage never shown as art.
#include "trailer/tail_stage.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "trailer/sha256.h"

namespace kolvare {
namespace {

constexpr std::string_view kStageMagic = "KLVSTAGE";

// Goes from the last byte to the first, so the last one ends up in the highest bits whatever the
// host's byte order.
std::uint64_t ReadLittleEndian64(const Bytes<8>& bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The cast keeps the low eight bits of each shift: 773 (305h) is stored as 05 03 and six zeros.
void WriteLittleEndian64(Bytes<8>& bytes, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Hashes only what stands in front of the digest field, so magic, cutLength and trailerBytes must
// be filled in before the call, while the digest itself may still be unset.
Bytes<32> DigestOf(const StageDescriptor& descriptor, std::span<const std::uint8_t> trailer) {
  Sha256 digest;
  digest.Add(std::span(reinterpret_cast<const std::uint8_t*>(&descriptor),
                       offsetof(StageDescriptor, digest)));
  digest.Add(trailer);
  return digest.Finish();
}

}  // namespace

std::vector<std::uint8_t> StagedTail(const NewTail& tail, std::uint64_t keptLength,
                                     std::uint64_t oldTrailerBytes) {
  // Leaves out a 1Ah at the start of the tail: the second copy is block and record only.
  const std::span<const std::uint8_t> trailer = std::span(tail.bytes).last(tail.trailerBytes);
  StageDescriptor descriptor;
  std::copy(kStageMagic.begin(), kStageMagic.end(), descriptor.magic.begin());
  WriteLittleEndian64(descriptor.cutLength, keptLength + tail.bytes.size());
  WriteLittleEndian32(descriptor.trailerBytes, static_cast<std::uint32_t>(trailer.size()));
  descriptor.digest = DigestOf(descriptor, trailer);

  // An old trailer of 773 bytes and a new one of 197 without marker need 197 + 52 + 197 = 446, so
  // the stage is 773 long with 327 zeros; over an old one of 261 it is 446 long with none.
  const std::uint64_t stagedBytes =
      std::max(oldTrailerBytes, tail.bytes.size() + sizeof descriptor + trailer.size());
  std::vector<std::uint8_t> staged = tail.bytes;
  // The added bytes are zero, and the maximum above keeps this from ever cutting into the new
  // tail.
  staged.resize(static_cast<std::size_t>(stagedBytes - sizeof descriptor - trailer.size()));
  const auto* descriptorBytes = reinterpret_cast<const std::uint8_t*>(&descriptor);
  staged.insert(staged.end(), descriptorBytes, descriptorBytes + sizeof descriptor);
  staged.insert(staged.end(), trailer.begin(), trailer.end());
  return staged;
}

bool StageMagicInFront(const FileTail& tail, std::uint64_t trailerStart) {
  const std::uint64_t trailerBytes = tail.Length() - trailerStart;
  // Also keeps the subtraction below from wrapping in a short file.
  if (trailerStart < sizeof(StageDescriptor) + trailerBytes) return false;
  const std::span<const std::uint8_t> magic =
      tail.At(trailerStart - sizeof(StageDescriptor), kStageMagic.size());
  return std::equal(kStageMagic.begin(), kStageMagic.end(), magic.begin(), magic.end());
}

std::optional<std::uint64_t> StagedCutLength(const FileTail& tail, std::uint64_t trailerStart) {
  if (!StageMagicInFront(tail, trailerStart)) return std::nullopt;
  const std::uint64_t trailerBytes = tail.Length() - trailerStart;
  const std::uint64_t descriptorStart = trailerStart - sizeof(StageDescriptor);
  StageDescriptor descriptor;
  std::memcpy(&descriptor, tail.At(descriptorStart, sizeof descriptor).data(), sizeof descriptor);
  if (ReadLittleEndian32(descriptor.trailerBytes) != trailerBytes) return std::nullopt;
  const std::uint64_t cutLength = ReadLittleEndian64(descriptor.cutLength);
  // Keeps the first copy inside the file and in front of the descriptor; the subtractions below
  // rely on both bounds.
  if (cutLength < trailerBytes || cutLength > descriptorStart) return std::nullopt;
  const std::uint64_t stageBytes = tail.Length() - (cutLength - trailerBytes);
  // Zeros only pad up to the old trailer's end, so a stage that has them cannot outgrow the
  // longest trailer; one without them can.
  if (cutLength < descriptorStart && stageBytes > kLongestTrailerBytes) return std::nullopt;

  const std::span<const std::uint8_t> trailer = tail.At(trailerStart, trailerBytes);
  if (DigestOf(descriptor, trailer) != descriptor.digest) return std::nullopt;
  const std::span<const std::uint8_t> zeros = tail.At(cutLength, descriptorStart - cutLength);
  if (std::any_of(zeros.begin(), zeros.end(), [](std::uint8_t byte) { return byte != 0; }))
    return std::nullopt;
  const std::span<const std::uint8_t> firstCopy = tail.At(cutLength - trailerBytes, trailerBytes);
  if (!std::equal(firstCopy.begin(), firstCopy.end(), trailer.begin(), trailer.end()))
    return std::nullopt;
  return cutLength;
}

}  // namespace kolvare
