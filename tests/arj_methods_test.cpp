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
#include "pack/method_decoder.h"
#include "pack/static_huffman_decoder.h"
#include "pack/stored_decoder.h"
#include "tests/support/method_streams.h"

namespace kolvare {
namespace {

using testing::Decode;
using testing::Decoded;
using testing::FromBits;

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

TEST(ArjMethodsTest, AStreamThatIsNotExactlyItsSizeIsAProblem) {
  struct Vector {
    const char* what;
    MethodDecoder decoder;
    std::string stored;
    std::uint64_t size;
  };
  const Vector vectors[] = {{"fast", DecodeArjFast, kFast, 9},
                            {"huffman", DecodeArjHuffman, kHuffman, 4}};
  for (const Vector& vector : vectors) {
    SCOPED_TRACE(vector.what);
    // Both streams end in a copy, which one byte less cannot hold.
    EXPECT_EQ(Decode(vector.decoder, vector.stored, vector.size - 1).problem,
              "a copy runs past the stated size");
    EXPECT_EQ(Decode(vector.decoder, vector.stored, vector.size + 1).problem,
              "its data ends before its stated size");
    EXPECT_EQ(Decode(vector.decoder, vector.stored.substr(0, 4), vector.size).problem,
              "its data ends before its stated size");
    EXPECT_EQ(Decode(vector.decoder, vector.stored + "xyz", vector.size).problem,
              "its data goes on past its stated size");
  }
  EXPECT_EQ(Decode(DecodeStored, "abc", 4).problem, "its data ends before its stated size");
  EXPECT_EQ(Decode(DecodeStored, "abc", 2).problem,
            "its data decodes to more than its stated size");
}

TEST(ArjMethodsTest, FaultyCodesYieldAProblem) {
  // Length 1 (1 0, then 0) at once, from 1 back: a copy before anything was written.
  const std::string earlyCopy = FromBits("10 0  0 000000000");
  // The position tree's only symbol 16: a distance of 2^15 + 15 bits + 1, past the window.
  const std::string farCopy = FromBits(kBlockHead + "  00000 10000  0 1 000000000000000");
  // The lengths tree with four lengths of 1: more codes than there are.
  const std::string overfull = FromBits("0000000000000010  00100 001 001 001 00 001");
  // The literal tree's first zero run (97) longer than its count (2).
  const std::string longRun =
      FromBits("0000000000000010  00100 000 000 001 00 001  000000010 0 001001101");
  struct Case {
    const char* what;
    MethodDecoder decoder;
    std::string stored;
    std::string problem;
  };
  const Case cases[] = {
      {"copy before the start", DecodeArjFast, earlyCopy,
       "a copy reaches back before the content's start"},
      {"copy past the window", DecodeArjHuffman, farCopy, "a copy reaches back past the window"},
      {"over-full tree", DecodeArjHuffman, overfull, "a block's code tree is malformed"},
      {"zero run past the count", DecodeArjHuffman, longRun, "a block's code tree is malformed"},
  };
  for (const Case& item : cases)
    EXPECT_EQ(Decode(item.decoder, item.stored, 4).problem, item.problem) << item.what;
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
