// The CRC is taken of the pieces as they pass to the sink, so checking costs no second pass and
// no copy of the content.
#include "pack/arj_content.h"

#include <zlib.h>

#include <array>

#include "pack/arj_fast_decoder.h"
#include "pack/static_huffman_decoder.h"
#include "pack/stored_decoder.h"

namespace kolvare {

MethodDecoder ArjMethod(std::uint8_t method) {
  static constexpr std::array<MethodDecoder, 5> kDecoders = {
      DecodeStored, DecodeArjHuffman, DecodeArjHuffman, DecodeArjHuffman, DecodeArjFast};
  return method < kDecoders.size() ? kDecoders[method] : nullptr;
}

std::string ReadArjContent(std::span<const std::uint8_t> archive, const ArjMember& member,
                           const ContentSink& sink) {
  if (!member.problem.empty()) return member.problem;
  const bool noContent = member.fileType == ArjFileType::Directory ||
                         member.fileType == ArjFileType::VolumeLabel ||
                         member.fileType == ArjFileType::ChapterLabel;
  if (noContent) return "";
  if (member.dataOffset > archive.size() || archive.size() - member.dataOffset < member.storedSize)
    return "its stored bytes are cut short";
  unsigned long crc = crc32(0, nullptr, 0);
  bool stopped = false;
  const ContentSink checked = [&](std::span<const std::uint8_t> piece) {
    crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
    stopped = !sink(piece);
    return !stopped;
  };
  const std::span<const std::uint8_t> stored =
      archive.subspan(member.dataOffset, member.storedSize);
  if (std::string problem = ArjMethod(member.method)(stored, member.size, checked);
      !problem.empty())
    return problem;
  if (!stopped && static_cast<std::uint32_t>(crc) != member.crc32)
    return "its content fails its CRC check";
  return "";
}

}  // namespace kolvare
