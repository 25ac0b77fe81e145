// The ARJ method decoders on streams worked out by hand, bit by bit, from the format's
// description (so a misreading shared with a packer shows), and on the faults a stream can have:
// cut short, over-long, a bad tree, a copy from outside the window. Real packers' streams are
// checked in arj_archive_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pack/arj_fast_decoder.h"
#include "pack/arj_huffman_decoder.h"
#include "pack/method_decoder.h"
#include "pack/stored_decoder.h"

namespace kolvare {
namespace {

// Bits written most significant first, spaces ignored, the last byte padded with zeros.
std::string FromBits(std::string_view bits) {
  std::string bytes;
  int count = 0;
  for (const char bit : bits) {
    if (bit == ' ') continue;
    if (count % 8 == 0) bytes += '\0';
    if (bit == '1') bytes.back() = static_cast<char>(bytes.back() | 0x80 >> (count % 8));
    ++count;
  }
  return bytes;
}

struct Decoded {
  std::string content;
  std::string problem;
};

Decoded Decode(MethodDecoder decoder, const std::string& stored, std::uint64_t size) {
  Decoded decoded;
  decoded.problem =
      decoder({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()}, size,
              [&](std::span<const std::uint8_t> piece) {
                decoded.content.append(reinterpret_cast<const char*>(piece.data()), piece.size());
                return true;
              });
  EXPECT_LE(decoded.content.size(), size) << "never more than the stated size";
  return decoded;
}

// Method 4, "abcabcabc": three literals (a 0, then 8 bits), a copy of 6 (length number 4:
// 1 1 0, then 01 over the base 3) from 3 back (distance number 2: 0, then 9 bits).
const std::string kFast = FromBits("0 01100001  0 01100010  0 01100011  110 01  0 000000010");

// Methods 1-3, "aaaa": one block of 2 codes. The lengths tree: 4 lengths (0, 0, 1, no zero run,
// 1), so symbol 2 is "0" and 3 is "1". The literal tree: 257 lengths, sent as 97 zeros (2, then
// 77), a length 1 for 'a' (3), 158 zeros (2, then 138), a length 1 for symbol 256; so 'a' is "0"
// and 256, a copy of 3, is "1". The position tree: only symbol 0, no bits. Then 'a', and the
// copy of 3 from 1 back.
const std::string kBlockHead =
    "0000000000000010  00100 000 000 001 00 001  100000001 0 001001101 1 0 010001010 1";
const std::string kHuffman = FromBits(kBlockHead + "  00000 00000  0 1");

TEST(ArjMethodsTest, StreamsWorkedByHandDecode) {
  EXPECT_EQ(kFast.size(), 6u);
  const Decoded fast = Decode(DecodeArjFast, kFast, 9);
  EXPECT_EQ(fast.problem, "");
  EXPECT_EQ(fast.content, "abcabcabc");
  const Decoded huffman = Decode(DecodeArjHuffman, kHuffman, 4);
  EXPECT_EQ(huffman.problem, "");
  EXPECT_EQ(huffman.content, "aaaa");
}

TEST(ArjMethodsTest, FaultyStreamsYieldAProblem) {
  // The position tree's only symbol 16: a distance of 2^15 + 15 bits + 1, past the window.
  const std::string farCopy = FromBits(kBlockHead + "  00000 10000  0 1 000000000000000");
  // The lengths tree with four lengths of 1: more codes than there are.
  const std::string overfull = FromBits("0000000000000010  00100 001 001 001 00 001");
  // The literal tree's zero run longer than its count.
  const std::string longRun =
      FromBits("0000000000000010  00100 000 000 001 00 001  000000010 0 001001101");
  struct Case {
    const char* what;
    MethodDecoder decoder;
    std::string stored;
    std::uint64_t size;
    std::string problem;
  };
  const Case cases[] = {
      {"fast, size too small", DecodeArjFast, kFast, 8, "a copy runs past the stated size"},
      {"fast, size too large", DecodeArjFast, kFast, 10,
       "the stored bytes end before the content does"},
      {"fast, cut", DecodeArjFast, kFast.substr(0, 4), 9,
       "the stored bytes end before the content does"},
      {"fast, bytes after the content", DecodeArjFast, kFast + "xyz", 9,
       "the stored bytes run past the content"},
      {"fast, copy before the start", DecodeArjFast, FromBits("10 0  0 000000000"), 3,
       "a copy reaches back before the content's start"},
      {"huffman, size too small", DecodeArjHuffman, kHuffman, 3,
       "a copy runs past the stated size"},
      {"huffman, size too large", DecodeArjHuffman, kHuffman, 5,
       "the stored bytes end before the content does"},
      {"huffman, cut", DecodeArjHuffman, kHuffman.substr(0, 6), 4,
       "the stored bytes end before the content does"},
      {"huffman, bytes after the content", DecodeArjHuffman, kHuffman + "xyz", 4,
       "the stored bytes run past the content"},
      {"huffman, copy past the window", DecodeArjHuffman, farCopy, 4,
       "a copy reaches back past the window"},
      {"huffman, over-full tree", DecodeArjHuffman, overfull, 4,
       "a block's code tree is malformed"},
      {"huffman, zero run past the count", DecodeArjHuffman, longRun, 4,
       "a block's code tree is malformed"},
      {"stored, size too large", DecodeStored, "abc", 4,
       "the stored bytes end before the content does"},
      {"stored, size too small", DecodeStored, "abc", 2,
       "the stored bytes run past the stated size"},
  };
  for (const Case& item : cases)
    EXPECT_EQ(Decode(item.decoder, item.stored, item.size).problem, item.problem) << item.what;
}

TEST(ArjMethodsTest, EmptyContentNeedsNoStream) {
  for (const MethodDecoder decoder : {DecodeStored, DecodeArjHuffman, DecodeArjFast}) {
    const Decoded decoded = Decode(decoder, "", 0);
    EXPECT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.content, "");
  }
}

}  // namespace
}  // namespace kolvare
