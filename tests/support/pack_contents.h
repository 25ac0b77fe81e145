// Contents for the archive readers' tests: shaded blocks in colour with runs and repeats, as art
// packs hold, and bytes that do not pack.
#pragma once

#include <cstddef>
#include <string>

namespace kolvare::testing {

inline std::string Shaded(std::size_t size) {
  std::string art;
  for (unsigned line = 0; art.size() < size; ++line)
    art += "\x1b[1;3" + std::to_string(line % 8) + "m" + std::string(1 + line % 70, '\xB1') +
           std::string(line % 13, '\xDB') + "\r\n";
  art.resize(size);
  return art;
}

inline std::string Noise(std::size_t size, unsigned seed = 7) {
  std::string noise(size, '\0');
  for (char& byte : noise) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return noise;
}

}  // namespace kolvare::testing
