// A copy from the place the next byte goes to reaches a whole ring back: the byte it reads is the
// one the ring held there.
#include "pack/lzss_decoder.h"

#include <array>

#include "pack/msb_bit_reader.h"
#include "pack/run_decoder.h"

namespace kolvare {
namespace {

struct LzssRing {
  std::uint32_t size;
  std::uint32_t start;  // the place of the first byte

  // How far back from the next byte's place a copy from `place` begins.
  std::uint32_t Distance(std::uint64_t produced, std::uint32_t place) const {
    const std::uint32_t distance =
        static_cast<std::uint32_t>(start + produced - place) & (size - 1);
    return distance == 0 ? size : distance;
  }
};

constexpr LzssRing kLz5Ring{4096, 4096 - 18};
constexpr LzssRing kLzsRing{2048, 2048 - 17};
constexpr StreamRules kLz5Rules = LhaRules(kLz5Ring.size, true);
constexpr StreamRules kLzsRules = LhaRules(kLzsRing.size, true);

// The ring -lz5-'s packer starts on, by place: 13 of each byte value in turn, every value rising,
// every value falling, 128 zeros, then spaces; copies of short runs find their bytes from the
// first. Ordered as the content before the start, from a whole ring back.
using Lz5History = std::array<std::uint8_t, kLz5Ring.size>;
constexpr Lz5History kLz5History = [] {
  Lz5History ring{};
  std::size_t place = 0;
  for (int value = 0; value < 256; ++value)
    for (int repeat = 0; repeat < 13; ++repeat) ring[place++] = static_cast<std::uint8_t>(value);
  for (int value = 0; value < 256; ++value) ring[place++] = static_cast<std::uint8_t>(value);
  for (int value = 255; value >= 0; --value) ring[place++] = static_cast<std::uint8_t>(value);
  for (int zero = 0; zero < 128; ++zero) ring[place++] = 0;
  while (place < ring.size()) ring[place++] = ' ';
  Lz5History history{};
  for (std::size_t back = 0; back < ring.size(); ++back)
    history[back] = ring[(kLz5Ring.start + back) & (kLz5Ring.size - 1)];
  return history;
}();

}  // namespace

std::string DecodeLz5(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  return RunDecoder(size, kLz5Rules, sink, [&](ContentWindow& window) {
    window.Preset(kLz5History);
    MsbBitReader bytes(stored);
    std::uint64_t produced = 0;
    std::uint32_t flags = 0;  // the flag byte's bits not yet used, over a 1 that marks their end
    while (!window.Full()) {
      if (flags <= 1) flags = bytes.Read(8) | 0x100;
      const bool literal = flags & 1;
      flags >>= 1;
      if (literal) {
        window.Put(static_cast<std::uint8_t>(bytes.Read(8)));
        ++produced;
        continue;
      }
      const std::uint32_t low = bytes.Read(8);
      const std::uint32_t high = bytes.Read(8);
      const std::uint32_t length = (high & 0x0F) + 3;
      window.Copy(kLz5Ring.Distance(produced, (high & 0xF0) << 4 | low), length);
      produced += length;
    }
    kLz5Rules.ExpectEnd(bytes);
  });
}

std::string DecodeLzs(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  return RunDecoder(size, kLzsRules, sink, [&](ContentWindow& window) {
    window.Preset(' ');
    MsbBitReader bits(stored);
    std::uint64_t produced = 0;
    while (!window.Full()) {
      if (bits.Read(1) == 1) {
        window.Put(static_cast<std::uint8_t>(bits.Read(8)));
        ++produced;
        continue;
      }
      const std::uint32_t place = bits.Read(11);
      const std::uint32_t length = bits.Read(4) + 2;
      window.Copy(kLzsRing.Distance(produced, place), length);
      produced += length;
    }
    kLzsRules.ExpectEnd(bits);
  });
}

}  // namespace kolvare
