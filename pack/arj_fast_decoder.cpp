// A number is sent as up to `longest` 1 bits (ended by a 0 unless there are `longest`), then
// `shortest` + that many bits; each 1 bit adds the range of the widths before it. A length of 0
// is a literal (8 bits); n above it, a copy of n + 2 bytes from (distance number + 1) back.
#include "pack/arj_fast_decoder.h"

#include "pack/msb_bit_reader.h"
#include "pack/run_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {
namespace {

std::uint32_t ReadNumber(MsbBitReader& bits, int shortest, int longest) {
  int width = shortest;
  std::uint32_t base = 0;
  while (width < longest && bits.Read(1) == 1) {
    base += 1u << width;
    ++width;
  }
  return base + bits.Read(width);
}

}  // namespace

std::string DecodeArjFast(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink) {
  return RunDecoder(size, kArjRules, sink, [&](ContentWindow& window) {
    MsbBitReader bits(stored);
    while (!window.Full()) {
      const std::uint32_t length = ReadNumber(bits, 0, 7);
      if (length == 0)
        window.Put(static_cast<std::uint8_t>(bits.Read(8)));
      else
        window.Copy(ReadNumber(bits, 9, 13) + 1, length + 2);
    }
    kArjRules.ExpectEnd(bits);
  });
}

}  // namespace kolvare
