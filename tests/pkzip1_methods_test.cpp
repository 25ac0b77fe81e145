// The PKZIP 1.x method decoders: every fixture the tests' encoders make decodes to the bytes that
// went in, a hand-worked stream per method pins the reading of the format itself (an encoder and
// a decoder by one hand could share a misreading), and broken streams give a problem, never more
// than the stated size.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pack/implode_decoder.h"
#include "pack/method_decoder.h"
#include "pack/reduce_decoder.h"
#include "pack/shannon_fano_code.h"
#include "pack/shrink_decoder.h"
#include "tests/support/pkzip1_encoders.h"
#include "tests/support/sauce_fixture.h"

namespace kolvare {
namespace {

using testing::Bytes;

struct Decoded {
  std::string problem;
  Bytes content;
};

Decoded Decode(MethodDecoder decoder, const Bytes& stored, std::uint64_t size) {
  Decoded decoded;
  decoded.problem = decoder(stored, size, [&](std::span<const std::uint8_t> piece) {
    decoded.content.insert(decoded.content.end(), piece.begin(), piece.end());
    return true;
  });
  return decoded;
}

Bytes Of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Text over a small alphabet, the same for a seed: the shape of art, but not one long repeat.
Bytes Scrambled(std::size_t length, unsigned alphabet, std::uint32_t seed) {
  Bytes bytes(length);
  for (auto& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(0xB0 + (seed >> 16) % alphabet);
  }
  return bytes;
}

Bytes TextArt() {
  std::string art;
  for (int row = 0; row < 60; ++row) {
    art += "\x1b[0;1;" + std::to_string(30 + row % 8) + "m";
    for (int column = 0; column < 79; ++column)
      art += static_cast<char>("\xdb\xb2\xb1\xb0 \xdc\xdf"[(row * 7 + column * column) % 7]);
    art += "\x1b[0m\x90\r\n";  // 144, the escape byte of the reducing methods, as art
  }
  art += '\x1a';
  art += testing::RecordBytes(testing::Fields("Neon Dreams", "artist", "group"));
  return Of(art);
}

struct Input {
  const char* name;
  Bytes content;
};

std::vector<Input> Inputs() {
  Bytes runs(20000, 0xDB);
  runs.insert(runs.end(), 9000, ' ');
  runs.insert(runs.end(), 3, 0x90);
  Bytes zeros(300, 0);
  zeros.insert(zeros.end(), {'a', 'b', 0, 0, 0, 0, 'a', 'b'});
  Bytes everyByte;
  for (int round = 0; round < 40; ++round)
    for (int byte = 0; byte < 256; ++byte)
      everyByte.push_back(static_cast<std::uint8_t>(byte * (round | 1)));
  return {{"empty", {}},
          {"one byte", {'x'}},
          {"text art with a record", TextArt()},
          {"long runs", runs},
          {"leading zeros", zeros},
          {"every byte", everyByte},
          {"4095", Scrambled(4095, 6, 1)},
          {"4096", Scrambled(4096, 6, 2)},
          {"4097", Scrambled(4097, 6, 3)},
          {"8191", Scrambled(8191, 6, 4)},
          {"8192", Scrambled(8192, 6, 5)},
          {"8193", Scrambled(8193, 6, 6)},
          // Enough strings to fill the LZW table several times over.
          {"scrambled", Scrambled(120000, 24, 7)}};
}

struct Method {
  const char* name;
  MethodDecoder decoder;
  std::function<Bytes(const Bytes&)> encode;
};

std::vector<Method> Methods() {
  return {
      {"shrink", DecodeShrink, [](const Bytes& in) { return testing::ShrinkBytes(in); }},
      {"shrink cleared often", DecodeShrink,
       [](const Bytes& in) { return testing::ShrinkBytes(in, 40); }},
      {"reduce 1", ReduceDecoder(1), [](const Bytes& in) { return testing::ReduceBytes(in, 1); }},
      {"reduce 2", ReduceDecoder(2), [](const Bytes& in) { return testing::ReduceBytes(in, 2); }},
      {"reduce 3", ReduceDecoder(3), [](const Bytes& in) { return testing::ReduceBytes(in, 3); }},
      {"reduce 4", ReduceDecoder(4), [](const Bytes& in) { return testing::ReduceBytes(in, 4); }},
      {"implode 4K", ImplodeDecoder(0),
       [](const Bytes& in) { return testing::ImplodeBytes(in, 0); }},
      {"implode 8K", ImplodeDecoder(kImplodeLargeWindow),
       [](const Bytes& in) { return testing::ImplodeBytes(in, kImplodeLargeWindow); }},
      {"implode 4K literals", ImplodeDecoder(kImplodeLiteralTree),
       [](const Bytes& in) { return testing::ImplodeBytes(in, kImplodeLiteralTree); }},
      {"implode 8K literals", ImplodeDecoder(kImplodeLargeWindow | kImplodeLiteralTree),
       [](const Bytes& in) {
         return testing::ImplodeBytes(in, kImplodeLargeWindow | kImplodeLiteralTree);
       }},
  };
}

TEST(Pkzip1Methods, EveryFixtureDecodesToTheBytesThatWentIn) {
  for (const Method& method : Methods()) {
    for (const Input& input : Inputs()) {
      SCOPED_TRACE(std::string(method.name) + ", " + input.name);
      const Decoded decoded =
          Decode(method.decoder, method.encode(input.content), input.content.size());
      EXPECT_EQ(decoded.problem, "");
      EXPECT_TRUE(decoded.content == input.content);
    }
  }
}

TEST(Pkzip1Methods, ASinkThatStopsGetsNoMore) {
  const Bytes content = Scrambled(30000, 6, 8);
  for (const Method& method : Methods()) {
    SCOPED_TRACE(method.name);
    std::size_t pieces = 0;
    Bytes first;
    const std::string problem = method.decoder(method.encode(content), content.size(),
                                               [&](std::span<const std::uint8_t> piece) {
                                                 ++pieces;
                                                 first.assign(piece.begin(), piece.end());
                                                 return false;
                                               });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(pieces, 1u);
    EXPECT_TRUE(!first.empty() && Bytes(content.begin(), content.begin() + first.size()) == first);
  }
}

TEST(Pkzip1Methods, ABrokenStreamIsAProblemWithinTheStatedSize) {
  const Bytes content = TextArt();
  for (const Method& method : Methods()) {
    const Bytes stored = method.encode(content);
    struct Broken {
      const char* name;
      Bytes stored;
      std::uint64_t size;
    };
    const std::vector<Broken> cases = {
        {"cut in half", Bytes(stored.begin(), stored.begin() + stored.size() / 2), content.size()},
        {"cut by a byte", Bytes(stored.begin(), stored.end() - 1), content.size()},
        // Far too large: the bits that pad a reduced stream's last byte may decode as a byte or
        // a short run.
        {"size too large", stored, content.size() + 1000},
        {"size too small", stored, content.size() - 1},
        {"bytes after the end",
         [&] {
           Bytes longer = stored;
           longer.insert(longer.end(), {0, 0});
           return longer;
         }(),
         content.size()},
    };
    for (const Broken& broken : cases) {
      SCOPED_TRACE(std::string(method.name) + ", " + broken.name);
      const Decoded decoded = Decode(method.decoder, broken.stored, broken.size);
      EXPECT_NE(decoded.problem, "");
      EXPECT_LE(decoded.content.size(), broken.size);
    }
  }
}

// Values of the given widths packed from the least significant bit, as the methods read them.
Bytes Packed(const std::vector<std::pair<unsigned, int>>& fields) {
  Bytes bytes;
  std::size_t bit = 0;
  for (const auto& [value, width] : fields)
    for (int index = 0; index < width; ++index, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      bytes.back() |= static_cast<std::uint8_t>(((value >> index) & 1) << (bit % 8));
    }
  return bytes;
}

Bytes NineBitCodes(const std::vector<unsigned>& codes) {
  std::vector<std::pair<unsigned, int>> fields;
  for (const unsigned code : codes) fields.emplace_back(code, 9);
  return Packed(fields);
}

// Hand-made faults in the codes and trees themselves.
TEST(Pkzip1Methods, BadCodesAndTreesAreProblems) {
  std::vector<std::pair<unsigned, int>> growing = {{65, 9}};
  for (int size = 9; size <= 13; ++size) growing.insert(growing.end(), {{256, size}, {1, size}});
  // Follower sets from S(255) down to S(0); S(0), the first byte's, holds three bytes.
  std::vector<std::pair<unsigned, int>> followers(255, {0, 6});
  followers.insert(followers.end(), {{3, 6}, {'A', 8}, {'B', 8}, {'C', 8}, {0, 1}, {3, 2}});
  struct Case {
    const char* name;
    MethodDecoder decoder;
    Bytes stored;
    std::uint64_t size;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"a first code that names no string", DecodeShrink, NineBitCodes({300, 65}), 2,
       "a code names no string"},
      {"a code past the next free one", DecodeShrink, NineBitCodes({65, 258, 65}), 3,
       "a code names no string"},
      {"an unknown control code", DecodeShrink, NineBitCodes({65, 256, 3, 65}), 2,
       "a control code is unknown"},
      {"a code size past 13 bits", DecodeShrink, Packed(growing), 2, "a code grows past 13 bits"},
      {"codes after the content", DecodeShrink, NineBitCodes({65, 66}), 1,
       "its data goes on past its stated size"},
      {"a follower set of 33", ReduceDecoder(1), {33}, 1, "a follower set has more than 32 bytes"},
      {"an index past its set", ReduceDecoder(2), Packed(followers), 1,
       "a follower index is past its set"},
      {"a tree of 80 lengths",
       ImplodeDecoder(0),
       {0x04, 0xF5, 0xF5, 0xF5, 0xF5, 0xF5},
       1,
       "a code tree has too many lengths"},
      {"a tree of 48 lengths",
       ImplodeDecoder(0),
       {0x02, 0xF5, 0xF5, 0xF5},
       1,
       "a code tree has too few lengths"},
      {"64 codes of one bit",
       ImplodeDecoder(0),
       {0x03, 0xF0, 0xF0, 0xF0, 0xF0},
       1,
       "a code tree's lengths make no prefix code"},
      // 64 lengths of 7 bits leave every code that starts with a 1 unused: a run, its distance
      // (the 6-bit code 111111, value 0), then 1s where its length goes.
      {"a code in no tree",
       ImplodeDecoder(0),
       {0x03, 0xF6, 0xF6, 0xF6, 0xF6, 0x03, 0xF5, 0xF5, 0xF5, 0xF5, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF},
       1,
       "a code is in no tree"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Decoded decoded = Decode(test.decoder, test.stored, test.size);
    EXPECT_EQ(decoded.problem, test.problem);
    EXPECT_LE(decoded.content.size(), test.size);
  }
}

// Each stream below was worked out on paper from the methods' published description, bit by bit,
// and only packed into bytes by machine (Packed). They pin the reading of the format itself.

// Shrink, 9-bit codes: 65 'A'; 66 'B' (defines 257 = "AB"); 257 "AB" (258 = "BA"); 259, the code
// about to be defined, so the last string and its own first byte, "ABA" (259 = "ABA"); 256,2 clears
// the codes no code extends, 258 only: 259 was read last and stays; 259 "ABA" (defines the lowest
// free code, 258, as "ABAA"); 258 "ABAA"; 256,1, then codes of 10 bits: 66 'B'.
TEST(Pkzip1Methods, AHandWorkedShrinkStream) {
  const Bytes stored = Packed({{65, 9},
                               {66, 9},
                               {257, 9},
                               {259, 9},
                               {256, 9},
                               {2, 9},
                               {259, 9},
                               {258, 9},
                               {256, 9},
                               {1, 9},
                               {66, 10}});
  EXPECT_TRUE(stored == Bytes({0x41, 0x84, 0x04, 0x1C, 0x08, 0x50, 0xC0, 0x40, 0x81, 0x00, 0x03,
                               0x08, 0x01}));
  const Decoded decoded = Decode(DecodeShrink, stored, 15);
  EXPECT_EQ(decoded.problem, "");
  EXPECT_TRUE(decoded.content == Of("ABABABAABAABAAB"));
}

// Reduce, factor 1: follower sets from S(255) down to S(0), 6 bits of size each, all empty but
// S('A') = {'B'}. Then, from a last byte of 0: 'A' in 8 bits (S(0) is empty); 'B' as bit 0 and its
// index 0 in one bit; 144 0 (an escaped 144); 144 1 2: a run of 1 + 3 bytes from 2 + 1 back;
// 144 127 0 0: length 127 says a length byte follows (0), then a run of 127 + 3 from 1 back. Every
// byte after 'A' follows a byte with an empty set, so goes in 8 bits.
TEST(Pkzip1Methods, AHandWorkedReduceStream) {
  std::vector<std::pair<unsigned, int>> fields;
  for (int byte = 255; byte >= 0; --byte) {
    fields.emplace_back(byte == 'A' ? 1 : 0, 6);
    if (byte == 'A') fields.emplace_back('B', 8);
  }
  fields.insert(fields.end(), {{'A', 8}, {0, 1}, {0, 1}});
  for (const unsigned byte : {0x90, 0x00, 0x90, 0x01, 0x02, 0x90, 0x7F, 0x00, 0x00})
    fields.emplace_back(byte, 8);
  Bytes expected(142, 0);
  expected.insert(expected.end(), {0x10, 0x08, 0x01});
  expected.insert(expected.end(), 48, 0);
  expected.insert(expected.end(),
                  {0x41, 0x40, 0x02, 0x40, 0x06, 0x08, 0x40, 0xFE, 0x01, 0x00, 0x00});
  const Bytes stored = Packed(fields);
  EXPECT_TRUE(stored == expected);
  const Decoded decoded = Decode(ReduceDecoder(1), stored, 137);
  EXPECT_EQ(decoded.problem, "");
  EXPECT_TRUE(decoded.content == Of("AB\x90"
                                    "AB\x90"
                                    "A" +
                                    std::string(130, 'A')));
}

// The worked example of the published description: lengths 3,3,3,3,3,2,4,4 give codes whose bits,
// reversed as they are read, are 101, 001, 110, 010, 100, 11, 1000, 0000.
TEST(Pkzip1Methods, ShannonFanoCodesOfThePublishedExample) {
  const std::vector<std::uint8_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4};
  const auto codes = ShannonFanoCodes(lengths);
  ASSERT_TRUE(codes);
  std::vector<std::string> reversed;
  for (const ShannonFanoCode& code : *codes) {
    std::string bits;
    for (int bit = 0; bit < code.length; ++bit) bits += (code.bits >> bit & 1) != 0 ? '1' : '0';
    reversed.push_back(bits);
  }
  EXPECT_EQ(reversed,
            (std::vector<std::string>{"101", "001", "110", "010", "100", "11", "1000", "0000"}));
}

// Implode, 4K window, no literal tree (runs of 2 or more). Both trees are 64 codes of 6 bits
// (0x03: four bytes follow; 0xF5: 16 values of 6 bits), so value v's code is 63 - v, sent first
// bit first. Then: a run (bit 0), distance low 6 bits 0, high code 111111 (0): 1 back; length
// code 111110 (1): 1 + 2 bytes, all zeros from before the start. 'A' and 'B' as bit 1 and 8 bits.
// A run 1 + 1 = 2 back, length 2 + 2 = 4: "ABAB". A run 1 back of length code 000000 (63),
// so 8 more bits (5): 63 + 5 + 2 = 70 bytes of 'B'.
TEST(Pkzip1Methods, AHandWorkedImplodeStream) {
  const Bytes stored = {0x03, 0xF5, 0xF5, 0xF5, 0xF5, 0x03, 0xF5, 0xF5, 0xF5, 0xF5, 0x80,
                        0xFF, 0x1B, 0x54, 0x48, 0xF0, 0xBF, 0x80, 0x1F, 0x28, 0x00};
  const Decoded decoded = Decode(ImplodeDecoder(0), stored, 79);
  EXPECT_EQ(decoded.problem, "");
  EXPECT_TRUE(decoded.content == Of(std::string(3, '\0') + "ABABAB" + std::string(70, 'B')));
}

}  // namespace
}  // namespace kolvare
