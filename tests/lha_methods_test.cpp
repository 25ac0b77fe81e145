// The LHA method decoders on streams worked out by hand from the formats' descriptions (so a
// misreading shared with the tests' encoder shows): the adaptive code's first state, the
// static Huffman blocks at each window's position tree, the rings LArc's methods start on; and
// the faults a stream can have.
#include <gtest/gtest.h>

#include <string>

#include "pack/lh3_decoder.h"
#include "pack/lha_content.h"
#include "pack/lzhuf_decoder.h"
#include "pack/lzss_decoder.h"
#include "pack/static_huffman_decoder.h"
#include "tests/support/method_streams.h"

namespace kolvare {
namespace {

using testing::Decode;
using testing::FromBits;

// One block of 2 codes (as ARJ's worked stream): 'a' is "0" and 256, a copy of 3, is "1"; then
// the position tree, whose count takes 4 bits up to -lh5- and 5 from -lh6- on.
const std::string kBlockHead =
    "0000000000000010  00100 000 000 001 00 001  100000001 0 001001101 1 0 010001010 1";

TEST(LhaMethodsTest, StreamsWorkedByHandDecode) {
  struct Case {
    const char* what;
    MethodDecoder decoder;
    std::string stored;
    std::string content;
  };
  const Case cases[] = {
      // The adaptive code starts as pairs of neighbours joined bottom up, so 'A' (65) is the
      // path of node 65's parity and its parents' (314 + n / 2 ...): 1 1 1 0 0 1 1 0 1.
      {"lh1 first literal", DecodeLh1, FromBits("111001101"), "A"},
      // 'a' (97) and 256 of length 1, no other (each length a 0, or a 1 and 4 bits less one);
      // the fixed position tree, where top 0 is "00"; then 'a', and the copy of 3 from 1 back.
      {"lh3", DecodeLh3,
       FromBits("0000000000000010" + std::string(97, '0') + "10000" + std::string(158, '0') +
                "10000" + std::string(29, '0') + " 0  0 1 00 000000"),
       "aaaa"},
      // The position tree's only symbol is 0 (no bits): 'a', then a copy of 3 from 1 back.
      {"lh4", DecodeLh4, FromBits(kBlockHead + " 0000 0000  0 1"), "aaaa"},
      {"lh5", DecodeLh5, FromBits(kBlockHead + " 0000 0000  0 1"), "aaaa"},
      {"lh6", DecodeLh6, FromBits(kBlockHead + " 00000 00000  0 1"), "aaaa"},
      {"lh7", DecodeLh7, FromBits(kBlockHead + " 00000 00000  0 1"), "aaaa"},
      // Flags 0: a copy from place 845 (0x34D: 4D, then 3 over 13 - 3): the 13 'A's the ring
      // starts with at 65 * 13.
      {"lz5 from the ring", DecodeLz5, std::string("\x00\x4D\x3A", 3), std::string(13, 'A')},
      // Flags 1 1: two literals.
      {"lz5 literals", DecodeLz5, "\x03xy", "xy"},
      // A copy of 3 from place 4077, just before the first byte's 4078: the ring's spaces.
      {"lz5 before the start", DecodeLz5, std::string("\x00\xED\xF0", 3), "   "},
      // 'A' to place 2031, then a copy of 2 + 1 from there.
      {"lzs", DecodeLzs, FromBits("1 01000001  0 11111101111 0001"), "AAAA"},
      {"lzs before the start", DecodeLzs, FromBits("0 11111101110 0000"), "  "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const testing::Decoded decoded = Decode(test.decoder, test.stored, test.content.size());
    EXPECT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.content, test.content);
  }
}

TEST(LhaMethodsTest, FaultyStreamsYieldAProblem) {
  struct Case {
    const char* what;
    MethodDecoder decoder;
    std::string stored;
    std::uint64_t size;
    std::string problem;
  };
  const std::string lh5 = FromBits(kBlockHead + " 0000 0000  0 1");
  const Case cases[] = {
      {"lh5 cut", DecodeLh5, lh5.substr(0, 5), 4, "its data ends before its stated size"},
      {"lh5 longer", DecodeLh5, lh5, 5, "its data ends before its stated size"},
      {"lh5 shorter", DecodeLh5, lh5, 3, "a copy runs past the stated size"},
      {"lh5 left over", DecodeLh5, lh5 + "xyz", 4, "its data goes on past its stated size"},
      // The position tree's only symbol 1: a copy from 2 back after one byte.
      {"lh5 before the start", DecodeLh5, FromBits(kBlockHead + " 0000 0001  0 1"), 4,
       "a copy reaches back before the content's start"},
      // -lh4-'s position tree has 13 symbols: 13 is none of them.
      {"lh4 position", DecodeLh4, FromBits(kBlockHead + " 0000 1101  0 1"), 4,
       "a block's code tree is malformed"},
      {"lh1 cut", DecodeLh1, FromBits("1110"), 1, "its data ends before its stated size"},
      {"lz5 cut in a copy", DecodeLz5, std::string("\x00\x4D", 2), 13,
       "its data ends before its stated size"},
      {"lz5 copy past the size", DecodeLz5, std::string("\x00\x4D\x3A", 3), 12,
       "a copy runs past the stated size"},
      {"lzs cut", DecodeLzs, FromBits("1 0100"), 1, "its data ends before its stated size"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Decode(test.decoder, test.stored, test.size).problem, test.problem) << test.what;
}

TEST(LhaMethodsTest, EveryMethodHasItsDecoderAndTheRestNone) {
  for (const char* method :
       {"-lh0-", "-lz4-", "-lh1-", "-lh3-", "-lh4-", "-lh5-", "-lh6-", "-lh7-", "-lz5-", "-lzs-"}) {
    EXPECT_NE(LhaMethod(method), nullptr) << method;
    const testing::Decoded empty = Decode(LhaMethod(method), "", 0);
    EXPECT_EQ(empty.problem, "") << method;
  }
  for (const char* method : {"-lh2-", "-lhd-", "-lh8-", "-lz7-", ""})
    EXPECT_EQ(LhaMethod(method), nullptr) << method;
}

}  // namespace
}  // namespace kolvare
