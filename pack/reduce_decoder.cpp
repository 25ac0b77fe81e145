#include "pack/reduce_decoder.h"

#include <array>
#include <bit>

#include "pack/lsb_bit_reader.h"
#include "pack/run_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kEscape = 144;
constexpr unsigned kLargestSet = 32;

// The bytes of the first stage, each predicted from the one before it.
class FollowerReader {
 public:
  explicit FollowerReader(std::span<const std::uint8_t> stored) : bits_(stored) {
    for (int byte = 255; byte >= 0; --byte) {
      FollowerSet& set = sets_[byte];
      set.count = bits_.Read(6);
      if (set.count > kLargestSet) throw StreamFault{"a follower set has more than 32 bytes"};
      for (unsigned index = 0; index < set.count; ++index)
        set.bytes[index] = static_cast<std::uint8_t>(bits_.Read(8));
      // Enough bits to number the set's bytes, at least one.
      set.indexBits = set.count < 2 ? 1 : std::bit_width(set.count - 1);
    }
  }

  void ExpectEnd() const { kPkzip1Rules.ExpectEnd(bits_); }

  std::uint8_t Next() {
    const FollowerSet& set = sets_[last_];
    if (set.count == 0 || bits_.Read(1) == 1) {
      last_ = static_cast<std::uint8_t>(bits_.Read(8));
    } else {
      const unsigned index = bits_.Read(set.indexBits);
      if (index >= set.count) throw StreamFault{"a follower index is past its set"};
      last_ = set.bytes[index];
    }
    return last_;
  }

 private:
  struct FollowerSet {
    unsigned count = 0;
    int indexBits = 0;
    std::array<std::uint8_t, kLargestSet> bytes{};
  };

  LsbBitReader bits_;
  std::array<FollowerSet, 256> sets_{};
  std::uint8_t last_ = 0;
};

template <int kFactor>
void Expand(std::span<const std::uint8_t> stored, ContentWindow& window) {
  constexpr unsigned kLengthBits = 8 - kFactor;
  constexpr unsigned kLengthMask = (1u << kLengthBits) - 1;
  if (window.Full()) return;  // an empty member may store nothing at all
  FollowerReader bytes(stored);
  while (!window.Full()) {
    const std::uint8_t byte = bytes.Next();
    if (byte != kEscape) {
      window.Put(byte);
      continue;
    }
    const std::uint8_t lead = bytes.Next();
    if (lead == 0) {
      window.Put(kEscape);
      continue;
    }
    std::uint32_t length = lead & kLengthMask;
    if (length == kLengthMask) length += bytes.Next();
    const std::uint32_t distance = (lead >> kLengthBits) * 256u + bytes.Next() + 1;
    window.Copy(distance, length + 3);
  }
  bytes.ExpectEnd();
}

template <int kFactor>
std::string DecodeReduced(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink) {
  return RunDecoder(size, kPkzip1Rules, sink,
                    [&](ContentWindow& window) { Expand<kFactor>(stored, window); });
}

}  // namespace

MethodDecoder ReduceDecoder(int factor) {
  static constexpr std::array<MethodDecoder, 4> decoders = {DecodeReduced<1>, DecodeReduced<2>,
                                                            DecodeReduced<3>, DecodeReduced<4>};
  if (factor < 1 || factor > 4) return nullptr;
  return decoders[factor - 1];
}

}  // namespace kolvare
