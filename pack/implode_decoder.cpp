#include "pack/implode_decoder.h"

#include <array>
#include <optional>

#include "pack/lsb_bit_reader.h"
#include "pack/run_decoder.h"
#include "pack/shannon_fano_code.h"
#include "pack/stream_fault.h"

namespace kolvare {
namespace {

constexpr unsigned kLengthEscape = 63;  // a length code followed by 8 more bits of length

template <bool kLargeWindow, bool kLiteralTree>
void Explode(std::span<const std::uint8_t> stored, ContentWindow& window) {
  constexpr int kLowDistanceBits = kLargeWindow ? 7 : 6;
  constexpr std::uint32_t kShortestRun = kLiteralTree ? 3 : 2;
  if (window.Full()) return;  // an empty member may store nothing at all
  LsbBitReader bits(stored);
  std::optional<ShannonFanoTree> literals;
  if (kLiteralTree) literals.emplace(bits, 256);
  const ShannonFanoTree lengths(bits, 64);
  const ShannonFanoTree distances(bits, 64);
  while (!window.Full()) {
    if (bits.Read(1) == 1) {
      window.Put(static_cast<std::uint8_t>(literals ? literals->Decode(bits) : bits.Read(8)));
      continue;
    }
    const unsigned low = bits.Read(kLowDistanceBits);
    const std::uint32_t distance = (distances.Decode(bits) << kLowDistanceBits | low) + 1;
    std::uint32_t length = lengths.Decode(bits);
    if (length == kLengthEscape) length += bits.Read(8);
    window.Copy(distance, length + kShortestRun);
  }
  kPkzip1Rules.ExpectEnd(bits);
}

template <bool kLargeWindow, bool kLiteralTree>
std::string DecodeImploded(std::span<const std::uint8_t> stored, std::uint64_t size,
                           const ContentSink& sink) {
  return RunDecoder(size, kPkzip1Rules, sink, [&](ContentWindow& window) {
    Explode<kLargeWindow, kLiteralTree>(stored, window);
  });
}

}  // namespace

MethodDecoder ImplodeDecoder(std::uint16_t flags) {
  static constexpr std::array<MethodDecoder, 4> decoders = {
      DecodeImploded<false, false>, DecodeImploded<true, false>, DecodeImploded<false, true>,
      DecodeImploded<true, true>};
  return decoders[(flags & kImplodeLargeWindow ? 1 : 0) + (flags & kImplodeLiteralTree ? 2 : 0)];
}

}  // namespace kolvare
