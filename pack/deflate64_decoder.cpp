#include "pack/deflate64_decoder.h"

#include <array>
#include <memory>
#include <optional>

#include "pack/decoded_pieces.h"

namespace kolvare {
namespace {

constexpr int kLongestCode = 15;
constexpr std::size_t kWindowBytes = 64 * 1024;
constexpr const char* kDamaged = "its Deflate64 data is damaged";

// Bits taken from the low end of each byte first, as Deflate packs them.
class BitInput {
 public:
  explicit BitInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> Take(int count) {
    while (held_ < count) {
      if (next_ == bytes_.size()) return std::nullopt;
      buffer_ |= static_cast<std::uint64_t>(bytes_[next_++]) << held_;
      held_ += 8;
    }
    const auto value = static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << count) - 1));
    buffer_ >>= count;
    held_ -= count;
    return value;
  }
  void SkipToByte() {
    buffer_ >>= held_ % 8;
    held_ -= held_ % 8;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
  std::uint64_t buffer_ = 0;
  int held_ = 0;
};

// A canonical Huffman code read a bit at a time: how many codes of each length, and the symbols
// in code order.
class HuffmanCode {
 public:
  // False when the lengths claim more codes than their lengths allow.
  bool Build(std::span<const std::uint8_t> lengths) {
    counts_.fill(0);
    for (const std::uint8_t length : lengths) ++counts_[length];
    counts_[0] = 0;
    int left = 1;
    for (int length = 1; length <= kLongestCode; ++length) {
      left = left * 2 - counts_[length];
      if (left < 0) return false;
    }
    std::array<std::uint16_t, kLongestCode + 2> offsets{};
    for (int length = 1; length <= kLongestCode; ++length)
      offsets[length + 1] = offsets[length] + counts_[length];
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
      if (lengths[symbol] != 0)
        symbols_[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    return true;
  }

  // The next symbol, or nothing when the input ends or reaches a code no symbol has.
  std::optional<std::uint16_t> Decode(BitInput& input) const {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= kLongestCode; ++length) {
      const auto bit = input.Take(1);
      if (!bit) return std::nullopt;
      code |= static_cast<int>(*bit);
      const int count = counts_[length];
      if (code - first < count) return symbols_[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return std::nullopt;
  }

 private:
  std::array<std::uint16_t, kLongestCode + 1> counts_{};
  std::array<std::uint16_t, 288> symbols_{};
};

constexpr std::array<std::uint16_t, 29> kLengthBases = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
constexpr std::array<std::uint32_t, 32> kDistanceBases = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<std::uint8_t, 32> kDistanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

class Inflater64 {
 public:
  Inflater64(std::span<const std::uint8_t> stored, std::uint64_t size, const ContentSink& sink)
      : input_(stored), pieces_(size, sink) {}

  std::string Run() {
    for (bool last = false; !last;) {
      const auto header = input_.Take(3);
      if (!header) return kContentTooShort;
      last = (*header & 1) != 0;
      std::string problem;
      switch (*header >> 1) {
        case 0:
          problem = StoredBlock();
          break;
        case 1:
          problem = FixedBlock();
          break;
        case 2:
          problem = DynamicBlock();
          break;
        default:
          return kDamaged;
      }
      if (stopped_) return "";
      if (!problem.empty()) return problem;
    }
    if (!Flush()) return stopped_ ? "" : kContentTooLong;
    return pieces_.Complete() ? "" : kContentTooShort;
  }

 private:
  bool Put(std::uint8_t byte) {
    window_[position_++ % kWindowBytes] = byte;
    piece_[pieceFill_++] = byte;
    return pieceFill_ < piece_.size() || Flush();
  }
  bool Flush() {
    const auto outcome = pieces_.Hand(std::span(piece_).first(pieceFill_));
    pieceFill_ = 0;
    stopped_ = outcome == DecodedPieces::Outcome::SinkStopped;
    return outcome == DecodedPieces::Outcome::Taken;
  }
  std::string Refused() const { return stopped_ ? "" : kContentTooLong; }

  std::string StoredBlock() {
    input_.SkipToByte();
    const auto length = input_.Take(16);
    const auto complement = input_.Take(16);
    if (!length || !complement) return kContentTooShort;
    if ((*length ^ 0xFFFF) != *complement) return kDamaged;
    for (std::uint32_t i = 0; i < *length; ++i) {
      const auto byte = input_.Take(8);
      if (!byte) return kContentTooShort;
      if (!Put(static_cast<std::uint8_t>(*byte))) return Refused();
    }
    return "";
  }

  std::string FixedBlock() {
    std::array<std::uint8_t, 288> lengths{};
    for (std::size_t i = 0; i < lengths.size(); ++i)
      lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    std::array<std::uint8_t, 32> distances;
    distances.fill(5);
    literals_.Build(lengths);
    distances_.Build(distances);
    return Codes();
  }

  std::string DynamicBlock() {
    const auto literalCount = input_.Take(5);
    const auto distanceCount = input_.Take(5);
    const auto lengthCount = input_.Take(4);
    if (!literalCount || !distanceCount || !lengthCount) return kContentTooShort;
    const std::size_t literals = *literalCount + 257;
    const std::size_t distances = *distanceCount + 1;
    std::array<std::uint8_t, 19> lengthLengths{};
    for (std::uint32_t i = 0; i < *lengthCount + 4; ++i) {
      const auto length = input_.Take(3);
      if (!length) return kContentTooShort;
      lengthLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(*length);
    }
    HuffmanCode lengthCode;
    if (!lengthCode.Build(lengthLengths)) return kDamaged;
    std::array<std::uint8_t, 288 + 32> lengths{};
    for (std::size_t i = 0; i < literals + distances;) {
      const auto symbol = lengthCode.Decode(input_);
      if (!symbol) return kDamaged;
      if (*symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(*symbol);
        continue;
      }
      if (*symbol == 16 && i == 0) return kDamaged;
      const int extraBits = *symbol == 16 ? 2 : *symbol == 17 ? 3 : 7;
      const int base = *symbol == 18 ? 11 : 3;
      const auto extra = input_.Take(extraBits);
      if (!extra) return kContentTooShort;
      const std::uint8_t repeated = *symbol == 16 ? lengths[i - 1] : 0;
      for (std::uint32_t n = base + *extra; n > 0; --n) {
        if (i == literals + distances) return kDamaged;
        lengths[i++] = repeated;
      }
    }
    if (lengths[256] == 0) return kDamaged;
    if (!literals_.Build(std::span(lengths).first(literals)) ||
        !distances_.Build(std::span(lengths).subspan(literals, distances)))
      return kDamaged;
    return Codes();
  }

  std::string Codes() {
    for (;;) {
      const auto symbol = literals_.Decode(input_);
      if (!symbol) return kDamaged;
      if (*symbol < 256) {
        if (!Put(static_cast<std::uint8_t>(*symbol))) return Refused();
        continue;
      }
      if (*symbol == 256) return "";
      const std::size_t lengthIndex = *symbol - 257;
      if (lengthIndex >= kLengthBases.size()) return kDamaged;
      const auto lengthExtra = input_.Take(kLengthExtraBits[lengthIndex]);
      const auto distanceSymbol = distances_.Decode(input_);
      if (!lengthExtra || !distanceSymbol) return kDamaged;
      const auto distanceExtra = input_.Take(kDistanceExtraBits[*distanceSymbol]);
      if (!distanceExtra) return kContentTooShort;
      const std::uint32_t length = kLengthBases[lengthIndex] + *lengthExtra;
      const std::uint32_t distance = kDistanceBases[*distanceSymbol] + *distanceExtra;
      if (distance > position_) return kDamaged;
      for (std::uint32_t i = 0; i < length; ++i) {
        if (!Put(window_[(position_ - distance) % kWindowBytes])) return Refused();
      }
    }
  }

  BitInput input_;
  DecodedPieces pieces_;
  HuffmanCode literals_;
  HuffmanCode distances_;
  std::array<std::uint8_t, kWindowBytes> window_{};
  std::uint64_t position_ = 0;  // bytes of content so far
  std::array<std::uint8_t, kDecodedPieceBytes> piece_{};
  std::size_t pieceFill_ = 0;
  bool stopped_ = false;
};

}  // namespace

std::string DecodeDeflate64(std::span<const std::uint8_t> stored, std::uint64_t size,
                            const ContentSink& sink) {
  // About 200 KiB of window and codes: kept off the caller's stack.
  const auto inflater = std::make_unique<Inflater64>(stored, size, sink);
  return inflater->Run();
}

}  // namespace kolvare
