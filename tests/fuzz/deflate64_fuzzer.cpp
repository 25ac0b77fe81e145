// Fuzzes the Deflate64 decoder with arbitrary streams. The first three input bytes are the stated
// size (under 16 MiB), the fourth's low bit a sink that stops after the first piece. Whatever the
// stream, no more than the stated size reaches the sink, and a stream read without a problem
// gave all of it.
#include <cstdint>
#include <span>

#include "pack/deflate64_decoder.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint64_t stated = data[0] | data[1] << 8 | data[2] << 16;
  const bool stopsEarly = (data[3] & 1) != 0;
  std::uint64_t handed = 0;
  const std::string problem = kolvare::DecodeDeflate64(
      std::span(data + 4, size - 4), stated, [&](std::span<const std::uint8_t> piece) {
        kolvare::Expect(!piece.empty(), "no empty piece is handed on");
        handed += piece.size();
        kolvare::Expect(handed <= stated, "no more than the stated size is handed on");
        return !stopsEarly;
      });
  kolvare::Expect(!problem.empty() || stopsEarly || handed == stated,
                  "a stream read without a problem gives its whole size");
  return 0;
}
