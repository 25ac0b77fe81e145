// Rows are in the order the extension and content rules try them; NotTextMode comes last and has
// no decoder.
#include "art/art_format.h"

#include <algorithm>
#include <cassert>

#include "art/artworx_decoder.h"
#include "art/binary_text_decoder.h"
#include "art/ice_draw_decoder.h"
#include "art/text_decoder.h"
#include "art/tundra_decoder.h"
#include "art/xbin_decoder.h"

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
     {{{DataType::Character, 1}, {DataType::Character, 2}}},
     {"ANS"},
     "",
     true,
     MakeText,
     TextDialect::Ansi},
    {ArtFormat::Ascii,
     "ASCII",
     {{{DataType::Character, 0}, {DataType::Character, 7}}},
     {"ASC", "TXT", "NFO", "DIZ"},
     "",
     true,
     MakeText,
     TextDialect::Ascii},
    {ArtFormat::PcBoard,
     "PCBoard",
     {{{DataType::Character, 4}}},
     {"PCB"},
     "",
     true,
     MakeText,
     TextDialect::PcBoard},
    {ArtFormat::Avatar,
     "Avatar",
     {{{DataType::Character, 5}}},
     {"AVT"},
     "",
     true,
     MakeText,
     TextDialect::Avatar},
    {ArtFormat::TundraDraw,
     "TundraDraw",
     {{{DataType::Character, 8}}},
     {"TND"},
     "\x18TUNDRA24",
     true,
     MakeTundra,
     std::nullopt},
    {ArtFormat::BinaryText,
     "BinaryText",
     {{{DataType::BinaryText, -1}}},
     {"BIN"},
     "",
     false,
     MakeBinaryText,
     std::nullopt},
    {ArtFormat::XBin,
     "XBin",
     {{{DataType::XBin, -1}}},
     {"XB"},
     "XBIN\x1a",
     false,
     MakeXBin,
     std::nullopt},
    {ArtFormat::ArtWorx, "ArtWorx", {}, {"ADF"}, "", false, MakeArtWorx, std::nullopt},
    {ArtFormat::IceDraw,
     "iCE Draw",
     {},
     {"IDF"},
     "\x04"
     "1.4",
     false,
     MakeIceDraw,
     std::nullopt},
    {ArtFormat::NotTextMode,
     "",
     {{{DataType::Character, 3},
       {DataType::Character, 6},
       {DataType::Bitmap, -1},
       {DataType::Vector, -1},
       {DataType::Audio, -1},
       {DataType::Archive, -1},
       {DataType::Executable, -1}}},
     {},
     "",
     false,
     nullptr,
     std::nullopt},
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

bool ClaimsRecord(const FormatRow& row, std::uint8_t dataType, std::uint8_t fileType) {
  const auto claims = [&](const RecordClaim& claim) {
    return claim.dataType != DataType::None && claim.dataType == DataType{dataType} &&
           (claim.fileType < 0 || claim.fileType == fileType);
  };
  return std::any_of(row.records.begin(), row.records.end(), claims);
}

}  // namespace kolvare
