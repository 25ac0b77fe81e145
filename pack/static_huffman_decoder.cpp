// A block starts with the number of codes it holds (16 bits) and its three trees. Symbols 0-255 of
// the literal/length tree are literals, 256 and above a copy of (symbol - 253) bytes; the position
// tree's symbol n says the distance less one has n significant bits, the top one implied.
#include "pack/static_huffman_decoder.h"

#include <array>
#include <optional>

#include "pack/code_table.h"
#include "pack/msb_bit_reader.h"
#include "pack/run_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {
namespace {

using HuffmanTable = CodeTable<MsbBitReader>;

constexpr int kShortestCopy = 3;
constexpr int kLongestCopy = 256;
constexpr int kLiteralSymbols = 256 + kLongestCopy - kShortestCopy + 1;  // 510
constexpr int kLiteralCountBits = 9;
constexpr int kLengthSymbols = 19;  // the tree that codes the literal tree's lengths
constexpr int kLengthCountBits = 5;
constexpr int kMostPositionSymbols = 17;  // a 64 KiB window's

constexpr StreamFault kBadTree{"a block's code tree is malformed"};

std::uint16_t NextSymbol(const HuffmanTable& table, MsbBitReader& bits) {
  const std::optional<std::uint16_t> symbol = table.Decode(bits);
  if (!symbol) throw StreamFault{"a code belongs to no symbol of its tree"};
  return *symbol;
}

class BlockReader {
 public:
  BlockReader(std::span<const std::uint8_t> stored, const StaticHuffmanFamily& family)
      : bits_(stored), family_(family) {}

  MsbBitReader& Bits() { return bits_; }
  const HuffmanTable& Literals() const { return literals_; }
  const HuffmanTable& Positions() const { return positions_; }

  // Starts the next block when the current one is used up.
  void NextCode() {
    if (left_ == 0) {
      left_ = bits_.Read(16);
      if (left_ == 0) left_ = 65536;  // a count of 0 wraps to a whole 16-bit block
      ReadSmallTree(kLengthSymbols, kLengthCountBits, 3, lengths_);
      ReadLiteralTree();
      ReadSmallTree(family_.positionSymbols, family_.positionCountBits, -1, positions_);
    }
    --left_;
  }

 private:
  // A code length: three bits, and from 7 on one more for each further 1 bit before a 0.
  std::uint8_t ReadLength() {
    int length = static_cast<int>(bits_.Read(3));
    if (length == 7)
      while (bits_.Read(1) == 1)
        if (++length > kLongestCode) throw kBadTree;
    return static_cast<std::uint8_t>(length);
  }

  // The length tree and the position tree: a count, then that many lengths; after the
  // `zeroRunAfter`th length two bits give a run of zero lengths.
  void ReadSmallTree(int symbols, int countBits, int zeroRunAfter, HuffmanTable& table) {
    const int count = static_cast<int>(bits_.Read(countBits));
    if (count == 0) {
      const std::uint32_t only = bits_.Read(countBits);
      if (only >= static_cast<std::uint32_t>(symbols)) throw kBadTree;
      table.BuildSingle(static_cast<std::uint16_t>(only));
      return;
    }
    if (count > symbols) throw kBadTree;
    static_assert(kMostPositionSymbols <= kLengthSymbols);
    std::array<std::uint8_t, kLengthSymbols> lengths{};
    for (int index = 0; index < count;) {
      lengths[index++] = ReadLength();
      if (index == zeroRunAfter) index += static_cast<int>(bits_.Read(2));
    }
    if (!table.Build(std::span(lengths).first(symbols), CodeRule::Canonical)) throw kBadTree;
  }

  // The literal/length tree, its lengths coded with the length tree: symbols 0-2 are runs of
  // zero lengths (one; 3-18; 20-531), n above them a length of n - 2.
  void ReadLiteralTree() {
    const int count = static_cast<int>(bits_.Read(kLiteralCountBits));
    if (count == 0) {
      const std::uint32_t only = bits_.Read(kLiteralCountBits);
      if (only >= kLiteralSymbols) throw kBadTree;
      literals_.BuildSingle(static_cast<std::uint16_t>(only));
      return;
    }
    if (count > kLiteralSymbols) throw kBadTree;
    std::array<std::uint8_t, kLiteralSymbols> lengths{};
    for (int index = 0; index < count;) {
      const std::optional<std::uint16_t> symbol = lengths_.Decode(bits_);
      if (!symbol) throw kBadTree;
      if (*symbol > 2) {  // at most 16, the longest code, as the tree has 19 symbols
        lengths[index++] = static_cast<std::uint8_t>(*symbol - 2);
        continue;
      }
      const int zeros = *symbol == 0   ? 1
                        : *symbol == 1 ? static_cast<int>(bits_.Read(4)) + 3
                                       : static_cast<int>(bits_.Read(kLiteralCountBits)) + 20;
      if (zeros > count - index) throw kBadTree;
      index += zeros;
    }
    if (!literals_.Build(lengths, CodeRule::Canonical)) throw kBadTree;
  }

  MsbBitReader bits_;
  const StaticHuffmanFamily& family_;
  std::uint32_t left_ = 0;  // codes left in the block
  HuffmanTable lengths_;
  HuffmanTable literals_;
  HuffmanTable positions_;
};

}  // namespace

std::string DecodeStaticHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                                const ContentSink& sink, const StaticHuffmanFamily& family) {
  return RunDecoder(size, family.rules, sink, [&](ContentWindow& window) {
    BlockReader blocks(stored, family);
    MsbBitReader& bits = blocks.Bits();
    while (!window.Full()) {
      blocks.NextCode();
      const std::uint16_t symbol = NextSymbol(blocks.Literals(), bits);
      if (symbol < 256) {
        window.Put(static_cast<std::uint8_t>(symbol));
        continue;
      }
      const std::uint32_t length = symbol - (256 - kShortestCopy);
      std::uint32_t distance = NextSymbol(blocks.Positions(), bits);
      if (distance > 1)
        distance = (1u << (distance - 1)) + bits.Read(static_cast<int>(distance) - 1);
      window.Copy(distance + 1, length);
    }
    family.rules.ExpectEnd(bits);
  });
}

// ARJ's window holds 26,624 bytes, a distance of 17 bits; LHA's windows are powers of two, each
// one more position symbol than its bits.
std::string DecodeArjHuffman(std::span<const std::uint8_t> stored, std::uint64_t size,
                             const ContentSink& sink) {
  static constexpr StaticHuffmanFamily kArj{kArjRules, 17, 5};
  return DecodeStaticHuffman(stored, size, sink, kArj);
}

std::string DecodeLh4(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  static constexpr StaticHuffmanFamily kLh4{LhaRules(4096, false), 13, 4};
  return DecodeStaticHuffman(stored, size, sink, kLh4);
}

std::string DecodeLh5(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  static constexpr StaticHuffmanFamily kLh5{LhaRules(8192, false), 14, 4};
  return DecodeStaticHuffman(stored, size, sink, kLh5);
}

std::string DecodeLh6(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  static constexpr StaticHuffmanFamily kLh6{LhaRules(32768, false), 16, 5};
  return DecodeStaticHuffman(stored, size, sink, kLh6);
}

std::string DecodeLh7(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink) {
  static constexpr StaticHuffmanFamily kLh7{LhaRules(65536, false), 17, 5};
  return DecodeStaticHuffman(stored, size, sink, kLh7);
}

}  // namespace kolvare
