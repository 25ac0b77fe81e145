// The logo copied onto screen rows 1-13: 13 rows of 80 (character, attribute) byte pairs, row by
// row from the top left. It is generated at build time from logo.txt and logo_attributes.txt, the
// forms a person edits; the generator refuses anything that is not exactly 13 rows of 80 cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolvare {

inline constexpr int kLogoRows = 13;
inline constexpr std::size_t kLogoBytes = kLogoRows * 80 * 2;

extern const std::array<std::uint8_t, kLogoBytes> LogoImage;

}  // namespace kolvare
