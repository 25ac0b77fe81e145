// Method streams written out by hand as bit strings, and a decoder run that keeps what it handed
// on: for tests of the method decoders on streams worked out from a format's description.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pack/method_decoder.h"

namespace kolvare::testing {

// Bits written most significant first, spaces ignored, the last byte padded with zeros.
inline std::string FromBits(std::string_view bits) {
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

inline Decoded Decode(MethodDecoder decoder, const std::string& stored, std::uint64_t size) {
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

}  // namespace kolvare::testing
