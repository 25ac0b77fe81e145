#include "pack/zip_methods.h"

#include <algorithm>
#include <array>

#include "pack/deflate64_decoder.h"
#include "pack/implode_decoder.h"
#include "pack/library_decoders.h"
#include "pack/reduce_decoder.h"
#include "pack/shrink_decoder.h"
#include "pack/stored_decoder.h"

namespace kolvare {
namespace {

// The decoder `decoder` whatever the flags say.
template <MethodDecoder decoder>
MethodDecoder Always(std::uint16_t) {
  return decoder;
}

template <int factor>
MethodDecoder Reduced(std::uint16_t) {
  return ReduceDecoder(factor);
}

constexpr std::array kMethods = {
    ZipMethod{0, "Stored", Always<DecodeStored>},
    ZipMethod{1, "Shrunk", Always<DecodeShrink>},
    ZipMethod{2, "Reduced1", Reduced<1>},
    ZipMethod{3, "Reduced2", Reduced<2>},
    ZipMethod{4, "Reduced3", Reduced<3>},
    ZipMethod{5, "Reduced4", Reduced<4>},
    ZipMethod{6, "Imploded", ImplodeDecoder},
    ZipMethod{8, "Deflated", Always<DecodeDeflate>},
    ZipMethod{9, "Deflate64", Always<DecodeDeflate64>},
    ZipMethod{12, "BZip2", Always<DecodeBzip2>},
    ZipMethod{14, "LZMA", Always<DecodeLzma>},
};

}  // namespace

const ZipMethod* FindZipMethod(std::uint16_t number) {
  const auto row =
      std::find_if(kMethods.begin(), kMethods.end(),
                   [number](const ZipMethod& method) { return method.number == number; });
  return row == kMethods.end() ? nullptr : &*row;
}

}  // namespace kolvare
