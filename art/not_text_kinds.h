// The one list of what a file may hold instead of a text-mode picture: RIPscrip, HTML, images,
// sound, documents, programs and archives, each with the record types that name it and the first
// bytes that prove it. A file of such a kind is never drawn: the viewer and the commands show a
// note naming the kind instead, so adding a kind is a row here and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/art_format.h"

namespace kolvare {

// `bytes` at `offset` of the content; where `mask` is given, only its bits of each byte count.
struct Signature {
  std::size_t offset = 0;
  std::string_view bytes;  // empty: an unused place in the list
  std::string_view mask = {};
};

struct NotTextKind {
  std::string_view name;  // "PNG image", as the note says it
  std::array<RecordClaim, 1> records;
  std::array<Signature, 2> signatures;
};

// The first kind whose record type this is; null when none is.
const NotTextKind* NotTextKindOfRecord(std::uint8_t dataType, std::uint8_t fileType);
// The first kind whose signature `head`, the content's first bytes, begins with; null when none.
const NotTextKind* NotTextKindOfContent(std::string_view head);

// "PNG image, not a text-mode picture": why a file is not shown, `kind` empty when unknown.
std::string NotTextNote(std::string_view kind);

}  // namespace kolvare
