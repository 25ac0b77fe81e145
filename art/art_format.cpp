// Rows are in the order the extension and content rules try them; NotTextMode comes last and has
// no decoder.
#include "art/art_format.h"

#include <algorithm>

#include "art/artworx_decoder.h"
#include "art/binary_text_decoder.h"
#include "art/ice_draw_decoder.h"
#include "art/text_decoder.h"
#include "art/tundra_decoder.h"
#include "art/xbin_decoder.h"

namespace kolvare {
namespace {

enum DataType : std::uint8_t {
  kCharacter = 1,
  kBitmap = 2,
  kVector = 3,
  kAudio = 4,
  kBinaryText = 5,
  kXBin = 6,
  kArchive = 7,
  kExecutable = 8,
};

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
     {{{kCharacter, 1}, {kCharacter, 2}}},
     {"ANS"},
     "",
     true,
     MakeText,
     TextDialect::Ansi},
    {ArtFormat::Ascii,
     "ASCII",
     {{{kCharacter, 0}, {kCharacter, 7}}},
     {"ASC", "TXT", "NFO", "DIZ"},
     "",
     true,
     MakeText,
     TextDialect::Ascii},
    {ArtFormat::PcBoard,
     "PCBoard",
     {{{kCharacter, 4}}},
     {"PCB"},
     "",
     true,
     MakeText,
     TextDialect::PcBoard},
    {ArtFormat::Avatar,
     "Avatar",
     {{{kCharacter, 5}}},
     {"AVT"},
     "",
     true,
     MakeText,
     TextDialect::Avatar},
    {ArtFormat::TundraDraw,
     "TundraDraw",
     {{{kCharacter, 8}}},
     {"TND"},
     "\x18TUNDRA24",
     true,
     MakeTundra,
     std::nullopt},
    {ArtFormat::BinaryText,
     "BinaryText",
     {{{kBinaryText, -1}}},
     {"BIN"},
     "",
     false,
     MakeBinaryText,
     std::nullopt},
    {ArtFormat::XBin, "XBin", {{{kXBin, -1}}}, {"XB"}, "XBIN\x1a", false, MakeXBin, std::nullopt},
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
     {{{kCharacter, 3},
       {kCharacter, 6},
       {kBitmap, -1},
       {kVector, -1},
       {kAudio, -1},
       {kArchive, -1},
       {kExecutable, -1}}},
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
  return *std::find_if(std::begin(kFormats), std::end(kFormats),
                       [format](const FormatRow& row) { return row.format == format; });
}

bool ClaimsRecord(const FormatRow& row, std::uint8_t dataType, std::uint8_t fileType) {
  const auto claims = [&](const RecordClaim& claim) {
    return claim.dataType != 0 && claim.dataType == dataType &&
           (claim.fileType < 0 || claim.fileType == fileType);
  };
  return std::any_of(row.records.begin(), row.records.end(), claims);
}

}  // namespace kolvare
