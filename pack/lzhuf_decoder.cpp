// The position code is canonical: 1 code of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8,
// the nearer distances on the shorter codes.
#include "pack/lzhuf_decoder.h"

#include <array>
#include <optional>

#include "pack/adaptive_huffman.h"
#include "pack/code_table.h"
#include "pack/msb_bit_reader.h"
#include "pack/run_decoder.h"

namespace kolvare {
namespace {

constexpr std::uint32_t kWindow = 4096;
constexpr int kShortestCopy = 3;
constexpr int kLongestCopy = 60;
constexpr int kSymbols = 256 + kLongestCopy - kShortestCopy + 1;  // 314
constexpr int kLowBits = 6;
constexpr int kTops = 64;
constexpr StreamRules kLh1Rules = LhaRules(kWindow, true);

const CodeTable<MsbBitReader>& PositionTable() {
  static const CodeTable<MsbBitReader> table = [] {
    std::array<std::uint8_t, kTops> lengths{};
    for (int top = 0; top < kTops; ++top)
      lengths[top] = static_cast<std::uint8_t>(Lh1PositionCodeLength(top));
    CodeTable<MsbBitReader> built;
    built.Build(lengths, CodeRule::Canonical);
    return built;
  }();
  return table;
}

}  // namespace

int Lh1PositionCodeLength(int top) {
  return top < 1 ? 3 : top < 4 ? 4 : top < 12 ? 5 : top < 24 ? 6 : top < 48 ? 7 : 8;
}

std::string DecodeLh1(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  const CodeTable<MsbBitReader>& positions = PositionTable();
  return RunDecoder(size, kLh1Rules, sink, [&](ContentWindow& window) {
    window.Preset(' ');
    MsbBitReader bits(stored);
    AdaptiveHuffman code(kSymbols);
    while (!window.Full()) {
      const std::uint16_t symbol = code.Decode(bits);
      if (symbol < 256) {
        window.Put(static_cast<std::uint8_t>(symbol));
        continue;
      }
      // Every 8 bits are some top's code, as the code is complete.
      const std::uint32_t top = *positions.Decode(bits);
      const std::uint32_t distance = (top << kLowBits | bits.Read(kLowBits)) + 1;
      window.Copy(distance, symbol - (256 - kShortestCopy));
    }
    kLh1Rules.ExpectEnd(bits);
  });
}

}  // namespace kolvare
