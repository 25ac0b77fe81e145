// The table of ZIP compression methods: adding a method is a row here and its decoder. A row
// without a decoder is a method the program names but cannot read yet.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/method_decoder.h"

namespace kolvare {

struct ZipMethod {
  std::uint16_t number;
  std::string_view name;  // as a listing shows it
  MethodDecoder decoder;  // nullptr: not read yet
  std::string_view whyNotRead;
};

// The row for `number`, or nullptr for a method the table does not know.
const ZipMethod* FindZipMethod(std::uint16_t number);

}  // namespace kolvare
