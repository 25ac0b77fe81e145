// A block starts with the number of codes it holds (16 bits), the literal/length tree, then one
// bit: 1 when a position tree follows, 0 for the fixed one. A tree whose first three lengths are
// all 1 is no tree but one symbol (9 bits for literals, 7 for positions) that every code is.
#include "pack/lh3_decoder.h"

#include <array>
#include <optional>

#include "pack/code_table.h"
#include "pack/msb_bit_reader.h"
#include "pack/run_decoder.h"

namespace kolvare {
namespace {

using HuffmanTable = CodeTable<MsbBitReader>;

constexpr std::uint32_t kWindow = 8192;
constexpr int kShortestCopy = 3;
constexpr int kLiteralSymbols = 286;
constexpr int kExtraBits = 8;  // after the last literal/length symbol
constexpr int kLiteralBits = 9;
constexpr int kTops = 128;
constexpr int kTopBits = 7;
constexpr int kLowBits = 6;
constexpr StreamRules kLh3Rules = LhaRules(kWindow, true);

constexpr StreamFault kBadTree{"a block's code tree is malformed"};

std::uint16_t NextSymbol(const HuffmanTable& table, MsbBitReader& bits) {
  const std::optional<std::uint16_t> symbol = table.Decode(bits);
  if (!symbol) throw StreamFault{"a code belongs to no symbol of its tree"};
  return *symbol;
}

bool NoTreeButOne(std::span<const std::uint8_t> lengths) {
  return lengths[0] == 1 && lengths[1] == 1 && lengths[2] == 1;
}

const HuffmanTable& FixedPositions() {
  static const HuffmanTable table = [] {
    std::array<std::uint8_t, kTops> lengths{};
    for (int top = 0; top < kTops; ++top)
      lengths[top] = static_cast<std::uint8_t>(Lh3FixedPositionLength(top));
    HuffmanTable built;
    built.Build(lengths, CodeRule::Canonical);
    return built;
  }();
  return table;
}

class BlockReader {
 public:
  explicit BlockReader(std::span<const std::uint8_t> stored) : bits_(stored) {}

  MsbBitReader& Bits() { return bits_; }
  const HuffmanTable& Literals() const { return literals_; }
  const HuffmanTable& Positions() const { return fixed_ ? FixedPositions() : positions_; }

  void NextCode() {
    if (left_ == 0) {
      left_ = bits_.Read(16);
      if (left_ == 0) left_ = 65536;
      ReadLiteralTree();
      fixed_ = bits_.Read(1) == 0;
      if (!fixed_) ReadPositionTree();
    }
    --left_;
  }

 private:
  void ReadLiteralTree() {
    std::array<std::uint8_t, kLiteralSymbols> lengths{};
    for (int index = 0; index < kLiteralSymbols; ++index) {
      lengths[index] = bits_.Read(1) ? static_cast<std::uint8_t>(bits_.Read(4) + 1) : 0;
      if (index == 2 && NoTreeButOne(lengths)) {
        const std::uint32_t only = bits_.Read(kLiteralBits);
        if (only >= kLiteralSymbols) throw kBadTree;
        literals_.BuildSingle(static_cast<std::uint16_t>(only));
        return;
      }
    }
    if (!literals_.Build(lengths, CodeRule::Canonical)) throw kBadTree;
  }

  void ReadPositionTree() {
    std::array<std::uint8_t, kTops> lengths{};
    for (int index = 0; index < kTops; ++index) {
      lengths[index] = static_cast<std::uint8_t>(bits_.Read(4));
      if (index == 2 && NoTreeButOne(lengths)) {
        positions_.BuildSingle(static_cast<std::uint16_t>(bits_.Read(kTopBits)));
        return;
      }
    }
    if (!positions_.Build(lengths, CodeRule::Canonical)) throw kBadTree;
  }

  MsbBitReader bits_;
  std::uint32_t left_ = 0;
  bool fixed_ = true;
  HuffmanTable literals_;
  HuffmanTable positions_;
};

}  // namespace

// Lengths 2, 4 (2 codes), 5 (3), 6 (7), 7 (18), 8 (47) and 9 (50): a complete code.
int Lh3FixedPositionLength(int top) {
  return top < 1 ? 2 : top < 3 ? 4 : top < 6 ? 5 : top < 13 ? 6 : top < 31 ? 7 : top < 78 ? 8 : 9;
}

std::string DecodeLh3(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  return RunDecoder(size, kLh3Rules, sink, [&](ContentWindow& window) {
    window.Preset(' ');
    BlockReader blocks(stored);
    MsbBitReader& bits = blocks.Bits();
    while (!window.Full()) {
      blocks.NextCode();
      std::uint32_t symbol = NextSymbol(blocks.Literals(), bits);
      if (symbol == kLiteralSymbols - 1) symbol += bits.Read(kExtraBits);
      if (symbol < 256) {
        window.Put(static_cast<std::uint8_t>(symbol));
        continue;
      }
      const std::uint32_t top = NextSymbol(blocks.Positions(), bits);
      const std::uint32_t distance = (top << kLowBits | bits.Read(kLowBits)) + 1;
      window.Copy(distance, symbol - (256 - kShortestCopy));
    }
    kLh3Rules.ExpectEnd(bits);
  });
}

}  // namespace kolvare
