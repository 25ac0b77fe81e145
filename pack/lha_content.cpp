// The CRC is taken of the pieces as they pass to the sink, a table's byte at a time, so checking
// costs no second pass and no copy of the content.
#include "pack/lha_content.h"

#include <array>

#include "pack/lh3_decoder.h"
#include "pack/lzhuf_decoder.h"
#include "pack/lzss_decoder.h"
#include "pack/static_huffman_decoder.h"
#include "pack/stored_decoder.h"

namespace kolvare {
namespace {

constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
  std::array<std::uint16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = UpdateLhaCrc(0, static_cast<std::uint8_t>(byte));
  return table;
}();

struct NamedMethod {
  std::string_view name;
  MethodDecoder decoder;
};

// -lh2- (adaptive Huffman for positions too), which only test versions of LHarc wrote, is not
// here.
constexpr std::array<NamedMethod, 10> kMethods = {{
    {"-lh0-", DecodeStored},
    {"-lz4-", DecodeStored},
    {"-lh1-", DecodeLh1},
    {"-lh3-", DecodeLh3},
    {"-lh4-", DecodeLh4},
    {"-lh5-", DecodeLh5},
    {"-lh6-", DecodeLh6},
    {"-lh7-", DecodeLh7},
    {"-lzs-", DecodeLzs},
    {"-lz5-", DecodeLz5},
}};

}  // namespace

MethodDecoder LhaMethod(std::string_view method) {
  for (const NamedMethod& named : kMethods)
    if (named.name == method) return named.decoder;
  return nullptr;
}

std::string ReadLhaContent(std::span<const std::uint8_t> archive, const LhaMember& member,
                           const ContentSink& sink) {
  if (!member.problem.empty()) return member.problem;
  if (member.directory) return "";
  if (member.dataOffset > archive.size() || archive.size() - member.dataOffset < member.storedSize)
    return "its stored bytes are cut short";
  std::uint16_t crc = 0;
  bool stopped = false;
  const ContentSink checked = [&](std::span<const std::uint8_t> piece) {
    for (const std::uint8_t byte : piece)
      crc = static_cast<std::uint16_t>(crc >> 8 ^ kCrcTable[(crc ^ byte) & 0xFF]);
    stopped = !sink(piece);
    return !stopped;
  };
  const std::span<const std::uint8_t> stored =
      archive.subspan(member.dataOffset, member.storedSize);
  if (std::string problem = LhaMethod(member.method)(stored, member.size, checked);
      !problem.empty())
    return problem;
  if (!stopped && crc != member.crc16) return "its content fails its CRC check";
  return "";
}

}  // namespace kolvare
