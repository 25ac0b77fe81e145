// The extra fields of a ZIP header the reader uses: Zip64's 64-bit sizes and offset (present only
// for the values their header marks as too large) and the Unicode path. Other fields are skipped;
// a field that runs past the block ends the walk, as readers of old archives expect.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kolvare {

// The values a header holds in 32 bits; those equal to the Zip64 marker are replaced from the
// Zip64 field in order (size, stored size, offset). False when one is marked but missing.
struct Zip64Values {
  std::uint64_t size;
  std::uint64_t storedSize;
  std::uint64_t offset;
};
bool ApplyZip64Field(std::span<const std::uint8_t> extra, Zip64Values& values, bool withOffset);

// The UTF-8 name of a Unicode path field, when its check still matches `storedName`.
std::optional<std::string> UnicodePath(std::span<const std::uint8_t> extra,
                                       std::span<const std::uint8_t> storedName);

}  // namespace kolvare
