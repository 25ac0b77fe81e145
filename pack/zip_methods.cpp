#include "pack/zip_methods.h"

#include <algorithm>
#include <array>

#include "pack/deflate64_decoder.h"
#include "pack/library_decoders.h"

namespace kolvare {
namespace {

constexpr std::string_view kNotReadYet = "method not read yet";

constexpr std::array kMethods = {
    ZipMethod{0, "Stored", &DecodeStored, ""},       ZipMethod{1, "Shrunk", nullptr, kNotReadYet},
    ZipMethod{2, "Reduced1", nullptr, kNotReadYet},  ZipMethod{3, "Reduced2", nullptr, kNotReadYet},
    ZipMethod{4, "Reduced3", nullptr, kNotReadYet},  ZipMethod{5, "Reduced4", nullptr, kNotReadYet},
    ZipMethod{6, "Imploded", nullptr, kNotReadYet},  ZipMethod{8, "Deflated", &DecodeDeflate, ""},
    ZipMethod{9, "Deflate64", &DecodeDeflate64, ""}, ZipMethod{12, "BZip2", &DecodeBzip2, ""},
    ZipMethod{14, "LZMA", &DecodeLzma, ""},
};

}  // namespace

const ZipMethod* FindZipMethod(std::uint16_t number) {
  const auto row =
      std::find_if(kMethods.begin(), kMethods.end(),
                   [number](const ZipMethod& method) { return method.number == number; });
  return row == kMethods.end() ? nullptr : &*row;
}

}  // namespace kolvare
