// The one table of formats: for each, its name, the record types and file name extensions that
// claim it, the header that names it in the content, and the decoder that reads it. Choosing a
// format (art_settings.h), making its decoder (the interpreter) and naming it (the viewer, the
// probe) all read this table, so adding a format is a row here, its decoder and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "art/art_picture.h"
#include "art/art_settings.h"
#include "art/decoders/picture_decoder.h"
#include "art/decoders/text_decoder.h"
#include "sauce/record_types.h"

namespace kolvare {

// A record type that claims a format: DataType, and FileType or any (-1). A generic one names
// text of no particular format, so a content that proves another format by its structure wins.
struct RecordClaim {
  DataType dataType = DataType::None;  // None: an unused place in the list
  int fileType = -1;
  bool generic = false;
};

// Whether the content's structure proves a format that has no header to say so: its first bytes
// and its length.
using StructureTest = bool (*)(std::string_view head, std::uint64_t length);

using DecoderMaker = std::unique_ptr<PictureDecoder> (*)(ArtPicture& picture,
                                                         const ArtSettings& settings, int rowLimit);

struct FormatRow {
  ArtFormat format;
  std::string_view name;  // as the viewer's status row shows it
  std::array<RecordClaim, 7> records;
  std::array<std::string_view, 4> extensions;  // upper case, without the dot
  std::string_view header;                     // the content's first bytes, when it has such
  StructureTest structure;                 // when it has none, what else in the content proves it
  bool structureNeedsName;                 // the structure proves it only under its extension
  bool widthFromRecord;                    // TInfo1 gives a Character file's width
  DecoderMaker makeDecoder;                // none for NotTextMode
  std::optional<TextDialect> textDialect;  // the text decoder's formats
};

std::span<const FormatRow> FormatTable();
const FormatRow& FormatRowOf(ArtFormat format);
// What `settings` read a file as: its format's name, or the kind of a file that is no text picture.
std::string_view FormatNameOf(const ArtSettings& settings);
// The claim among `claims` of this record type; null when none is.
const RecordClaim* ClaimOf(std::span<const RecordClaim> claims, std::uint8_t dataType,
                           std::uint8_t fileType);

}  // namespace kolvare
