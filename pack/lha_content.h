// A member's content, decoded by its method and checked against its CRC-16: the one way to read
// what an LHA member holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pack/lha_archive.h"
#include "pack/method_decoder.h"

namespace kolvare {

// The decoder of an LHA method ("-lh5-"), or none for one this reader does not decode.
MethodDecoder LhaMethod(std::string_view method);

// LHA's CRC-16 (reflected polynomial 0xA001, from 0) taken one byte further.
constexpr std::uint16_t UpdateLhaCrc(std::uint16_t crc, std::uint8_t byte) {
  crc ^= byte;
  for (int bit = 0; bit < 8; ++bit)
    crc = static_cast<std::uint16_t>(crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1);
  return crc;
}

// Hands `member`'s content, read out of the whole `archive` it was listed from, to `sink`: "" when
// it was whole and its CRC-16 matched (or the sink stopped first), else what is wrong. A member
// with a problem of its own is refused with that problem; a folder's entry has no content.
std::string ReadLhaContent(std::span<const std::uint8_t> archive, const LhaMember& member,
                           const ContentSink& sink);

}  // namespace kolvare
