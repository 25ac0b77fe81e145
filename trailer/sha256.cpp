// The round constants are the first 32 bits of the fractional parts of the cube roots of the
// first 64 primes, as the standard gives them; the message length is counted in bits, big-endian.
#include "trailer/sha256.h"

#include <bit>

namespace kolvare {
namespace {

// One constant for each round; Compress picks it by the round number, so the order matters.
constexpr std::array<std::uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

}  // namespace

// Mixes the 64 bytes of block_ into state_. The caller fills the block first and resets filled_
// afterwards.
void Sha256::Compress() {
  std::array<std::uint32_t, 64> words;
  for (int i = 0; i < 16; ++i) {
    // Bytes are joined most significant first by shifts, so the result does not depend on the
    // host's byte order.
    words[i] = static_cast<std::uint32_t>(block_[4 * i]) << 24 |
               static_cast<std::uint32_t>(block_[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(block_[4 * i + 2]) << 8 | block_[4 * i + 3];
  }
  // Stretches the 16 message words to 64, each made from four earlier ones. The sums rely on
  // unsigned wrap-around at 32 bits.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 =
        std::rotr(words[i - 15], 7) ^ std::rotr(words[i - 15], 18) ^ (words[i - 15] >> 3);
    const std::uint32_t s1 =
        std::rotr(words[i - 2], 17) ^ std::rotr(words[i - 2], 19) ^ (words[i - 2] >> 10);
    words[i] = words[i - 16] + s0 + words[i - 7] + s1;
  }
  // These are copies: state_ must keep its old values until they are added to the result below.
  auto [a, b, c, d, e, f, g, h] = state_;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choice + kRounds[i] + words[i];
    const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    // The order matters: each variable takes its neighbour's value before that neighbour is
    // overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + s0 + majority;
  }
  const std::array<std::uint32_t, 8> worked{a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state_[i] += worked[i];
}

// An incomplete block waits in block_ for the next call. A full one is compressed at once, so
// filled_ is below 64 on return and Finish has room for its first padding byte.
void Sha256::Add(std::span<const std::uint8_t> bytes) {
  totalBytes_ += bytes.size();
  for (const std::uint8_t byte : bytes) {
    block_[filled_++] = byte;
    if (filled_ == block_.size()) {
      Compress();
      filled_ = 0;
    }
  }
}

std::array<std::uint8_t, 32> Sha256::Finish() {
  const std::uint64_t bits = totalBytes_ * 8;
  block_[filled_++] = 0x80;
  // The length needs the last 8 bytes. A 55-byte message fills 56 with the 0x80 and fits one
  // block; a 56-byte message reaches 57, so this block is zero-filled and compressed, and the
  // length goes into another.
  if (filled_ > 56) {
    while (filled_ < 64) block_[filled_++] = 0;
    Compress();
    filled_ = 0;
  }
  while (filled_ < 56) block_[filled_++] = 0;
  for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Compress();
  std::array<std::uint8_t, 32> digest;
  // Each state word gives four bytes, highest first: byte 5 is state_[1] shifted right by 16.
  for (int i = 0; i < 32; ++i)
    digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

}  // namespace kolvare
