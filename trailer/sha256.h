// SHA-256 (FIPS 180-4), the digest that ties a staged tail's descriptor to the trailer it stages,
// so that no art, however it ends, passes for a stage by chance. Bytes go in by Add, in any number
// of pieces; Finish gives the 32-byte digest and may be called once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kolvare {

class Sha256 {
 public:
  void Add(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, 32> Finish();

 private:
  void Compress();

  std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace kolvare
