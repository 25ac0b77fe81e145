// The one way a method decoder gives up on stored bytes: a StreamFault thrown from wherever the
// fault shows (bit reader, window, code table, the decoder itself) and caught once, by RunDecoder,
// where its sentence part becomes the decoder's problem. What a family of methods allows of its
// streams is one StreamRules, so the decoders of a family cannot disagree on it.
#pragma once

#include <cstdint>

namespace kolvare {

struct StreamFault {
  const char* problem;
};

// The problems every reader of a member's data words alike, whatever its method: data that ends
// with the content still short (bits taken past the stored bytes too), data that decodes to more,
// and stored bytes left after the last code.
inline constexpr const char* kContentTooShort = "its data ends before its stated size";
inline constexpr const char* kContentTooLong = "its data decodes to more than its stated size";
inline constexpr const char* kDataLeftOver = "its data goes on past its stated size";

struct StreamRules {
  std::uint32_t window;   // how far back a copy may reach
  bool zerosBeforeStart;  // whether content before the start reads (as zeros, or as preset), or is
                          // a fault
  std::uint64_t spareBytes;   // the whole bytes that may follow the last code
  const char* bytesLeftOver;  // the problem when more follow

  // Once the content is whole: whether the stream ends where it should.
  template <typename Bits>
  void ExpectEnd(const Bits& bits) const {
    if (bits.BytesLeft() > spareBytes) throw StreamFault{bytesLeftOver};
  }
};

// PKZIP 1.x: no method looks back further than 8 KiB, and content before the start is zeros.
inline constexpr StreamRules kPkzip1Rules{
    .window = 8192, .zerosBeforeStart = true, .spareBytes = 0, .bytesLeftOver = kDataLeftOver};
// ARJ's 26,624-byte window; arj flushes only the last partial byte, the two spare bytes leave room
// for a packer that flushes a 16-bit word. More is a stream of other content.
inline constexpr StreamRules kArjRules{
    .window = 26624, .zerosBeforeStart = false, .spareBytes = 2, .bytesLeftOver = kDataLeftOver};

// LHA's methods, by window. The static Huffman ones never look back before the start; the older
// ones (LHarc's and LArc's) start on a ring their packers filled before the first byte (see
// ContentWindow::Preset) and may copy from it. Their packers end on the last partial byte; two
// spare bytes as for ARJ, which codes alike.
constexpr StreamRules LhaRules(std::uint32_t window, bool presetRing) {
  return {.window = window,
          .zerosBeforeStart = presetRing,
          .spareBytes = 2,
          .bytesLeftOver = kDataLeftOver};
}

}  // namespace kolvare
