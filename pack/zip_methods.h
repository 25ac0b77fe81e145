// The table of ZIP compression methods: adding a method is a row here and its decoder.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/method_decoder.h"

namespace kolvare {

struct ZipMethod {
  std::uint16_t number;
  std::string_view name;  // as a listing shows it
  // The decoder of a member with these general-purpose flags: Implode keeps its window size and
  // trees there.
  MethodDecoder (*decoderFor)(std::uint16_t flags);
};

// The row for `number`, or nullptr for a method the table does not know.
const ZipMethod* FindZipMethod(std::uint16_t number);

}  // namespace kolvare
