// LArc's LZSS methods, which LHA reads too: copies name a place in a ring of the window's size
// rather than a distance, and the ring starts filled as the packer filled it.
//   -lz5-: 4 KiB; a flag byte, lowest bit first, says for each of the next eight items whether it
//          is a literal byte (1) or a copy of two bytes: the place's low 8 bits, then its high 4
//          bits over the length less 3 (3 to 18). The first byte goes to place 4078.
//   -lzs-: 2 KiB, in bits, highest first: 1 and a literal of 8 bits, or 0, an 11-bit place and
//          the length less 2 in 4 bits (2 to 17). The first byte goes to place 2031.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

std::string DecodeLz5(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);
std::string DecodeLzs(std::span<const std::uint8_t> stored, std::uint64_t size,
                      const ContentSink& sink);

}  // namespace kolvare
