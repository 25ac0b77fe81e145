// A compressed stream is taken for a tar without looking inside it: libarchive's listing says
// soon enough when it is not one, and the archive is then shown with that problem.
#include "pack/pack_format.h"

#include <algorithm>
#include <array>

namespace kolvare {
namespace {

bool StartsWith(std::span<const std::uint8_t> head, std::string_view signature,
                std::size_t at = 0) {
  return head.size() >= at + signature.size() &&
         std::equal(signature.begin(), signature.end(), head.begin() + static_cast<long>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool IsLha(std::span<const std::uint8_t> head) {
  // "-lh5-" or "-lz4-" after the header's size and checksum.
  if (head.size() < 7 || head[2] != '-' || head[6] != '-' || head[3] != 'l') return false;
  return head[4] == 'h' || head[4] == 'z';
}

}  // namespace

PackFormat PackFormatOf(std::span<const std::uint8_t> head) {
  using namespace std::string_view_literals;
  if (StartsWith(head, "PK\x03\x04"sv) || StartsWith(head, "PK\x05\x06"sv) ||
      StartsWith(head, "PK\x07\x08"sv))
    return PackFormat::Zip;
  if (StartsWith(head, "Rar!\x1a\x07"sv)) return PackFormat::Rar;
  if (StartsWith(head, "\x60\xea"sv)) return PackFormat::Arj;
  if (StartsWith(head, "7z\xbc\xaf\x27\x1c"sv)) return PackFormat::SevenZip;
  if (IsLha(head)) return PackFormat::Lha;
  if (StartsWith(head, "ustar"sv, 257)) return PackFormat::Tar;
  if (StartsWith(head, "\x1f\x8b"sv) || StartsWith(head, "BZh"sv) ||
      StartsWith(head,
                 "\xfd"
                 "7zXZ\x00"sv))
    return PackFormat::Tar;
  return PackFormat::None;
}

std::string_view PackFormatName(PackFormat format) {
  static constexpr std::array<std::string_view, 7> kNames = {"",    "ZIP", "RAR", "LHA",
                                                             "ARJ", "7z",  "tar"};
  return kNames[static_cast<std::size_t>(format)];
}

std::string ReadOnlyInside(PackFormat format) {
  return "read-only: inside a " + std::string(PackFormatName(format)) + " pack";
}

}  // namespace kolvare
