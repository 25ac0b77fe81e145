// Rows are in the order the extension and content rules try them; NotTextMode comes last and has
// no decoder. The generic claims are the two text types other programs write for any text file,
// art of a format that has no type of its own among them.
#include "art/art_format.h"

#include <algorithm>
#include <cassert>

#include "art/decoders/artworx_decoder.h"
#include "art/decoders/binary_text_decoder.h"
#include "art/decoders/ice_draw_decoder.h"
#include "art/decoders/text_decoder.h"
#include "art/decoders/tundra_decoder.h"
#include "art/decoders/xbin_decoder.h"

namespace kolvare {
namespace {

std::unique_ptr<PictureDecoder> MakeText(ArtPicture& picture, const ArtSettings& settings, int) {
  return std::make_unique<TextDecoder>(picture, *FormatRowOf(settings.format).textDialect);
}

std::unique_ptr<PictureDecoder> MakeTundra(ArtPicture& picture, const ArtSettings&, int) {
  return std::make_unique<TundraDecoder>(picture);
}

std::unique_ptr<PictureDecoder> MakeBinaryText(ArtPicture& picture, const ArtSettings&, int) {
  return std::make_unique<BinaryTextDecoder>(picture);
}

std::unique_ptr<PictureDecoder> MakeXBin(ArtPicture& picture, const ArtSettings&, int rowLimit) {
  return std::make_unique<XBinDecoder>(picture, rowLimit);
}

std::unique_ptr<PictureDecoder> MakeArtWorx(ArtPicture& picture, const ArtSettings&, int rowLimit) {
  return std::make_unique<ArtWorxDecoder>(picture, rowLimit);
}

std::unique_ptr<PictureDecoder> MakeIceDraw(ArtPicture& picture, const ArtSettings& settings,
                                            int rowLimit) {
  return std::make_unique<IceDrawDecoder>(picture, rowLimit, settings.contentBytes);
}

const FormatRow kFormats[] = {
    {ArtFormat::Ansi,
     "ANSI",
     {{{DataType::Character, 1, true}, {DataType::Character, 2}}},
     {"ANS"},
     "",
     nullptr,
     false,
     true,
     MakeText,
     TextDialect::Ansi},
    {ArtFormat::Ascii,
     "ASCII",
     {{{DataType::Character, 0, true}, {DataType::Character, 7}}},
     {"ASC", "TXT", "NFO", "DIZ"},
     "",
     nullptr,
     false,
     true,
     MakeText,
     TextDialect::Ascii},
    {ArtFormat::PcBoard,
     "PCBoard",
     {{{DataType::Character, 4}}},
     {"PCB"},
     "",
     nullptr,
     false,
     true,
     MakeText,
     TextDialect::PcBoard},
    {ArtFormat::Avatar,
     "Avatar",
     {{{DataType::Character, 5}}},
     {"AVT"},
     "",
     nullptr,
     false,
     true,
     MakeText,
     TextDialect::Avatar},
    {ArtFormat::TundraDraw,
     "TundraDraw",
     {{{DataType::Character, 8}}},
     {"TND"},
     "\x18TUNDRA24",
     nullptr,
     false,
     true,
     MakeTundra,
     std::nullopt},
    {ArtFormat::BinaryText,
     "BinaryText",
     {{{DataType::BinaryText, -1}}},
     {"BIN"},
     "",
     WholeBinaryTextCells,
     true,
     false,
     MakeBinaryText,
     std::nullopt},
    {ArtFormat::XBin,
     "XBin",
     {{{DataType::XBin, -1}}},
     {"XB"},
     "XBIN\x1a",
     nullptr,
     false,
     false,
     MakeXBin,
     std::nullopt},
    {ArtFormat::ArtWorx,
     "ArtWorx",
     {},
     {"ADF"},
     "",
     ArtWorxStructure,
     false,
     false,
     MakeArtWorx,
     std::nullopt},
    {ArtFormat::IceDraw,
     "iCE Draw",
     {},
     {"IDF"},
     "\x04"
     "1.4",
     nullptr,
     false,
     false,
     MakeIceDraw,
     std::nullopt},
    // Its record types and contents are the kinds of not_text_kinds.h.
    {ArtFormat::NotTextMode, "", {}, {}, "", nullptr, false, false, nullptr, std::nullopt},
};

}  // namespace

std::span<const FormatRow> FormatTable() {
  return kFormats;
}

const FormatRow& FormatRowOf(ArtFormat format) {
  const FormatRow* row =
      std::find_if(std::begin(kFormats), std::end(kFormats),
                   [format](const FormatRow& row) { return row.format == format; });
  assert(row != std::end(kFormats));  // every format has its row
  return *row;
}

std::string_view FormatNameOf(const ArtSettings& settings) {
  return settings.format == ArtFormat::NotTextMode ? settings.notText
                                                   : FormatRowOf(settings.format).name;
}

const RecordClaim* ClaimOf(std::span<const RecordClaim> claims, std::uint8_t dataType,
                           std::uint8_t fileType) {
  const auto it = std::find_if(claims.begin(), claims.end(), [&](const RecordClaim& claim) {
    return claim.dataType != DataType::None && claim.dataType == DataType{dataType} &&
           (claim.fileType < 0 || claim.fileType == fileType);
  });
  return it == claims.end() ? nullptr : &*it;
}

}  // namespace kolvare
