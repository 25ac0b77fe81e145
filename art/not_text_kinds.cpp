// Rows naming a record type precisely come before the row that takes the rest of its DataType.
// A signature is only as long as it has to be for text art never to begin with it: where a short
// one could be the first letters of a text ("MZ", "ID3"), the mask adds a byte no text has there.
#include "art/not_text_kinds.h"

#include <algorithm>

namespace kolvare {
namespace {

using std::string_view_literals::operator""sv;

const NotTextKind kKinds[] = {
    {"RIPscrip", {{{DataType::Character, 3}}}, {{{0, "!|"}}}},
    {"HTML", {{{DataType::Character, 6}}}, {}},
    {"PNG image", {{{DataType::Bitmap, 10}}}, {{{0, "\x89PNG\r\n\x1a\n"}}}},
    {"GIF image", {{{DataType::Bitmap, 0}}}, {{{0, "GIF87a"}, {0, "GIF89a"}}}},
    {"JPEG image", {{{DataType::Bitmap, 11}}}, {{{0, "\xff\xd8\xff"}}}},
    {"bitmap image", {{{DataType::Bitmap, -1}}}, {}},
    {"vector drawing", {{{DataType::Vector, -1}}}, {}},
    {"RIFF sound or video", {}, {{{0, "RIFF"}}}},
    // An ID3 tag's major version is below 8; an MPEG frame starts with 11 set bits, layer III.
    {"MP3 sound", {}, {{{0, "ID3\0"sv, "\xff\xff\xff\xf8"}, {0, "\xff\xe2", "\xff\xe6"}}}},
    {"MP4 video or sound", {}, {{{4, "ftyp"}}}},
    {"Ogg sound or video", {}, {{{0, "OggS"}}}},
    {"sound", {{{DataType::Audio, -1}}}, {}},
    {"PDF document", {}, {{{0, "%PDF-"}}}},
    {"ELF program", {}, {{{0, "\177ELF"}}}},
    // The bytes used in the last 512-byte page: below 512.
    {"DOS or Windows program", {}, {{{0, "MZ\0\0"sv, "\xff\xff\x00\xfe"sv}}}},
    {"program", {{{DataType::Executable, -1}}}, {}},
    {"ZIP archive", {}, {{{0, "PK\x03\x04"}, {0, "PK\x05\x06"}}}},
    {"RAR archive", {}, {{{0, "Rar!\x1a\x07"}}}},
    {"7-Zip archive", {}, {{{0, "7z\xbc\xaf\x27\x1c"}}}},
    {"gzip archive", {}, {{{0, "\x1f\x8b\x08"}}}},
    {"bzip2 archive", {}, {{{0, "BZh0", "\xff\xff\xff\xf0"}}}},
    {"xz archive", {}, {{{0, "\3757zXZ"}}}},
    {"ARJ archive", {}, {{{0, "\x60\xea"}}}},
    {"LHA archive",
     {},
     {{{2, "-lh\0-"sv, "\xff\xff\xff\x00\xff"sv}, {2, "-lz\0-"sv, "\xff\xff\xff\x00\xff"sv}}}},
    {"tar archive", {}, {{{257, "ustar"}}}},
    {"archive", {{{DataType::Archive, -1}}}, {}},
};

bool Begins(std::string_view head, const Signature& signature) {
  if (signature.bytes.empty() || head.size() < signature.offset + signature.bytes.size())
    return false;
  for (std::size_t at = 0; at < signature.bytes.size(); ++at) {
    const auto mask = static_cast<std::uint8_t>(signature.mask.empty() ? 0xff : signature.mask[at]);
    if (((static_cast<std::uint8_t>(head[signature.offset + at]) ^
          static_cast<std::uint8_t>(signature.bytes[at])) &
         mask) != 0)
      return false;
  }
  return true;
}

}  // namespace

const NotTextKind* NotTextKindOfRecord(std::uint8_t dataType, std::uint8_t fileType) {
  for (const NotTextKind& kind : kKinds)
    if (ClaimOf(kind.records, dataType, fileType) != nullptr) return &kind;
  return nullptr;
}

const NotTextKind* NotTextKindOfContent(std::string_view head) {
  for (const NotTextKind& kind : kKinds)
    if (std::any_of(kind.signatures.begin(), kind.signatures.end(),
                    [head](const Signature& signature) { return Begins(head, signature); }))
      return &kind;
  return nullptr;
}

std::string NotTextNote(std::string_view kind) {
  const std::string note = "not a text-mode picture";
  return kind.empty() ? note : std::string(kind) + ", " + note;
}

}  // namespace kolvare
