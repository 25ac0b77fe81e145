// The methods Debian's libraries decode (zlib, libbz2, liblzma), each a MethodDecoder.
// Every one hands content on in pieces of at most 64 KiB and holds only its library's window.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

// Raw Deflate, as ZIP stores it: no zlib header or check.
std::string DecodeDeflate(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink);
// A whole bzip2 stream.
std::string DecodeBzip2(std::span<const std::uint8_t> stored, std::uint64_t size,
                        const ContentSink& sink);
// ZIP's LZMA: a 4-byte header (version, length of the properties), the 5 property bytes, then
// raw LZMA1 data, with or without an end marker.
std::string DecodeLzma(std::span<const std::uint8_t> stored, std::uint64_t size,
                       const ContentSink& sink);

}  // namespace kolvare
