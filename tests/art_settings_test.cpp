// Which format, width and meaning of bit 7 a file is read with: the record's types when they name
// a format, the name's extension when they do not, then a header in the content, ANSI when none
// does; and what the record asks of the screen (font, letter spacing, aspect ratio).
#include "art/art_settings.h"

#include <gtest/gtest.h>

namespace kolvare {
namespace {

constexpr IceColours kBlink = IceColours::Blink;
constexpr IceColours kIce = IceColours::BrightBackground;

RecordTypes Record(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t tInfo1 = 0,
                   bool iceColours = false) {
  RecordTypes record;
  record.dataType = dataType;
  record.fileType = fileType;
  record.tInfo1 = tInfo1;
  record.iceColours = iceColours;
  return record;
}

struct SettingsCase {
  const char* name;
  std::optional<RecordTypes> record;
  const char* fileName;
  ArtSettings expected;
  std::string_view head = {};
};

void PrintTo(const SettingsCase& test, std::ostream* out) {
  *out << test.name;
}

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTable, ChoosesFormatWidthAndColours) {
  const ArtSettings chosen =
      ChooseArtSettings(GetParam().record, GetParam().fileName, GetParam().head);
  EXPECT_EQ(static_cast<int>(chosen.format), static_cast<int>(GetParam().expected.format));
  EXPECT_EQ(chosen.width, GetParam().expected.width);
  EXPECT_EQ(chosen.iceColours, GetParam().expected.iceColours);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SettingsTable,
    ::testing::Values(
        SettingsCase{"AnsExtension", std::nullopt, "PIECE.ANS", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"NfoExtension", std::nullopt, "group.nfo", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{"DizExtension", std::nullopt, "FILE_ID.DIZ", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{"TxtExtension", std::nullopt, "read.Txt", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{"AscExtension", std::nullopt, "logo.asc", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{
            "BinExtension", std::nullopt, "SCREEN.BIN", {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{"XbExtension", std::nullopt, "font.xb", {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{"NoExtension", std::nullopt, "PIECE", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{
            "DotInDirectoryOnly", std::nullopt, "pack.bin/PIECE", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"RecordNamesNothing",
                     Record(0, 0, 40, true),
                     "A.BIN",
                     {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{
            "UnknownDataTypeUsesName", Record(42, 1, 40), "A.NFO", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{"UnknownCharacterTypeUsesName",
                     Record(1, 42, 40),
                     "A.XB",
                     {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{
            "AnsiWidthAndIce", Record(1, 1, 132, true), "A.ANS", {ArtFormat::Ansi, 132, kIce}},
        SettingsCase{"RecordBeatsName", Record(1, 0, 40), "A.ANS", {ArtFormat::Ascii, 40, kBlink}},
        SettingsCase{"WidthZeroIs80", Record(1, 1, 0), "A", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"WidthPast1024Is80", Record(1, 1, 1025), "A", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"Widest", Record(1, 2, 1024), "A", {ArtFormat::Ansi, 1024, kBlink}},
        SettingsCase{"Source", Record(1, 7, 100), "A.C", {ArtFormat::Ascii, 100, kBlink}},
        SettingsCase{"PcBoard", Record(1, 4, 90), "A.ANS", {ArtFormat::PcBoard, 90, kBlink}},
        SettingsCase{"Avatar", Record(1, 5), "A.ANS", {ArtFormat::Avatar, 80, kBlink}},
        SettingsCase{"AnsiMationAsAnsi", Record(1, 2), "A.ANM", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"PcbExtension", std::nullopt, "A.pcb", {ArtFormat::PcBoard, 80, kBlink}},
        SettingsCase{"AvtExtension", std::nullopt, "A.AVT", {ArtFormat::Avatar, 80, kBlink}},
        SettingsCase{"TndExtension", std::nullopt, "A.TND", {ArtFormat::TundraDraw, 80, kBlink}},
        SettingsCase{"AdfExtension", std::nullopt, "A.Adf", {ArtFormat::ArtWorx, 80, kBlink}},
        SettingsCase{"IdfExtension", std::nullopt, "A.IDF", {ArtFormat::IceDraw, 80, kBlink}},
        SettingsCase{
            "XBinHeader", std::nullopt, "PIECE", {ArtFormat::XBin, 80, kBlink}, "XBIN\x1a\x50\x00"},
        SettingsCase{"TundraHeader",
                     Record(0, 0),
                     "PIECE.DAT",
                     {ArtFormat::TundraDraw, 80, kBlink},
                     "\x18TUNDRA24\x01"},
        SettingsCase{"IceDrawHeader",
                     std::nullopt,
                     "PIECE",
                     {ArtFormat::IceDraw, 80, kBlink},
                     "\x04"
                     "1.4\0\0"},
        SettingsCase{"NameBeatsHeader",
                     std::nullopt,
                     "PIECE.ANS",
                     {ArtFormat::Ansi, 80, kBlink},
                     "XBIN\x1a"},
        SettingsCase{"RipScript", Record(1, 3), "A.RIP", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Html", Record(1, 6), "A.HTM", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"TundraDraw", Record(1, 8), "A.ANS", {ArtFormat::TundraDraw, 80, kBlink}},
        SettingsCase{"BinaryTextHalfWidth",
                     Record(5, 40, 0, true),
                     "A.ANS",
                     {ArtFormat::BinaryText, 80, kIce}},
        SettingsCase{
            "BinaryTextWidthZero", Record(5, 0), "A", {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{"XBin", Record(6, 0), "A", {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{"Bitmap", Record(2, 0), "A.GIF", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Vector", Record(3, 0), "A.DXF", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Audio", Record(4, 0), "A.MOD", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Archive", Record(7, 0), "A.ZIP", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Executable", Record(8, 0), "A.EXE", {ArtFormat::NotTextMode, 80, kBlink}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST(ArtSettingsTest, RecordGivesFontSpacingAndAspect) {
  RecordTypes record = Record(1, 1, 80, true);
  record.letterSpacing = CellSpacing::NinePixels;
  record.aspect = ScreenAspect::Legacy;
  record.fontName = "Amiga Topaz 1+";
  const ArtSettings ansi = ChooseArtSettings(record, "A.ANS");
  EXPECT_EQ(ansi.fontName, "Amiga Topaz 1+");
  EXPECT_EQ(ansi.letterSpacing, CellSpacing::NinePixels);
  EXPECT_EQ(ansi.aspect, ScreenAspect::Legacy);
  EXPECT_EQ(ansi.iceColours, kIce);
  record.letterSpacing = CellSpacing::EightPixels;
  record.aspect = ScreenAspect::Square;
  const ArtSettings square = ChooseArtSettings(record, "A.ANS");
  EXPECT_EQ(square.letterSpacing, CellSpacing::EightPixels);
  EXPECT_EQ(square.aspect, ScreenAspect::Square);
  // XBin keeps its own: the record's flags and font name are not its.
  record.dataType = 6;
  const ArtSettings xbin = ChooseArtSettings(record, "A.XB");
  EXPECT_EQ(xbin.fontName, "");
  EXPECT_EQ(xbin.letterSpacing, CellSpacing::Unstated);
}

TEST(ArtSettingsTest, FontNameEndsAtItsPadding) {
  const std::uint8_t padded[22] = {'I', 'B', 'M', ' ', 'V', 'G', 'A', ' ',
                                   '8', '5', '0', ' ', ' ', 0,   'x', 'y'};
  EXPECT_EQ(FontNameOf(padded, sizeof padded), "IBM VGA 850");
}

}  // namespace
}  // namespace kolvare
