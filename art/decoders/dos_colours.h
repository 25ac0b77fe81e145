// DOS colour numbers put red in bit 2, ANSI colour numbers in bit 0. The exchange of the two bits
// is its own inverse, so one table turns either order into the other.
#pragma once

#include <array>

namespace kolvare {

inline constexpr std::array<int, 8> kSwapRedAndBlue = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int DosColourOf(int ansiColour) {
  return kSwapRedAndBlue[ansiColour & 7];
}

}  // namespace kolvare
