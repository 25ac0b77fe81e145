// Fuzzes the PKZIP 1.x method decoders. Any stored bytes must decode to a problem or to exactly
// the stated size, never more, and a sink that stops must get nothing after it said so; content
// put through the tests' encoder first must come back as it went in.
//
// Input: the method (low nibble: 0 Shrink, 1-4 Reduce factor 1-4, 5-8 Implode with flags 0, 2, 4,
// 6; bit 4 set: the rest is content to encode first), the stated size (2 bytes, little-endian),
// after how many pieces the sink stops (0: never), then the stored bytes or the content.
#include <cstdint>
#include <span>
#include <string>

#include "pack/implode_decoder.h"
#include "pack/reduce_decoder.h"
#include "pack/shrink_decoder.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/pkzip1_encoders.h"

namespace kolvare {
namespace {

constexpr int kMethods = 9;

MethodDecoder Decoder(int method) {
  if (method == 0) return DecodeShrink;
  if (method <= 4) return ReduceDecoder(method);
  return ImplodeDecoder(static_cast<std::uint16_t>((method - 5) << 1));
}

testing::Bytes Encoded(int method, std::span<const std::uint8_t> content) {
  if (method == 0) return testing::ShrinkBytes(content, content.size() % 64);
  if (method <= 4) return testing::ReduceBytes(content, method);
  return testing::ImplodeBytes(content, static_cast<std::uint16_t>((method - 5) << 1));
}

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  const int method = (data[0] & 15) % kMethods;
  const bool roundTrip = (data[0] & 16) != 0;
  const std::span<const std::uint8_t> rest(data + 4, size - 4);
  const std::size_t stopAfter = data[3];
  const testing::Bytes stored =
      roundTrip ? Encoded(method, rest) : testing::Bytes(rest.begin(), rest.end());
  const std::uint64_t stated = roundTrip ? rest.size() : (data[1] | data[2] << 8);

  testing::Bytes content;
  std::size_t pieces = 0;
  bool stopped = false;
  const std::string problem =
      Decoder(method)(stored, stated, [&](std::span<const std::uint8_t> piece) {
        Expect(!stopped, "a sink that stopped gets no more");
        Expect(!piece.empty(), "a piece has bytes");
        content.insert(content.end(), piece.begin(), piece.end());
        Expect(content.size() <= stated, "never more than the stated size");
        stopped = ++pieces == stopAfter;
        return !stopped;
      });
  if (problem.empty() && !stopped) Expect(content.size() == stated, "success is the whole size");
  if (roundTrip) {
    Expect(problem.empty(), "an encoded content decodes");
    if (!stopped)
      Expect(content == testing::Bytes(rest.begin(), rest.end()), "a round trip keeps the content");
  }
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne(data, size);
  return 0;
}
