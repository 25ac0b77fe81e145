// Which format, width and meaning of bit 7 a file is read with: the record's types when they name
// a format, the name's extension when they do not, ANSI when none does, and over a generic text
// type or none a content that proves its format or a kind that is no text picture; and what the
// record asks of the screen (font, letter spacing, aspect ratio).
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

// The ones the content chose over the record's generic type.
ArtSettings Overruled(ArtFormat format, int width = 80) {
  ArtSettings settings{format, width, kBlink};
  settings.recordOverruled = true;
  return settings;
}

ArtSettings NotText(std::string_view kind, bool overruled = false) {
  ArtSettings settings{ArtFormat::NotTextMode, 80, kBlink};
  settings.notText = kind;
  settings.recordOverruled = overruled;
  return settings;
}

using std::string_view_literals::operator""sv;
// A version byte and a palette of 6-bit values: an ArtWorx header with a length of whole rows.
const std::string kArtWorxHead = "\x01" + std::string(192, '\x3f');
constexpr std::uint64_t kArtWorxRow = 1 + 192 + 4096 + 160;
// A tar file's first member: its name, then "ustar" at 257.
const std::string kTarHead = "PIECE.ANS" + std::string(248, '\0') + "ustar";
const std::string kWrongPalette = "\x01" + std::string(191, '\x3f') + "\x40";

struct SettingsCase {
  const char* name;
  std::optional<RecordTypes> record;
  const char* fileName;
  ArtSettings expected;
  std::string_view head = {};
  std::uint64_t length = 0;  // the head's when 0
};

void PrintTo(const SettingsCase& test, std::ostream* out) {
  *out << test.name;
}

std::string CaseName(const ::testing::TestParamInfo<SettingsCase>& info) {
  return info.param.name;
}

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTable, ChoosesFormatWidthAndColours) {
  const SettingsCase& test = GetParam();
  const ArtSettings chosen = ChooseArtSettings(test.record, test.fileName, test.head,
                                               test.length > 0 ? test.length : test.head.size());
  EXPECT_EQ(static_cast<int>(chosen.format), static_cast<int>(test.expected.format));
  EXPECT_EQ(chosen.width, test.expected.width);
  EXPECT_EQ(chosen.iceColours, test.expected.iceColours);
  EXPECT_EQ(chosen.notText, test.expected.notText);
  EXPECT_EQ(chosen.recordOverruled, test.expected.recordOverruled);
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
        SettingsCase{"HeaderBeatsName",
                     std::nullopt,
                     "PIECE.ANS",
                     {ArtFormat::XBin, 80, kBlink},
                     "XBIN\x1a"},
        SettingsCase{"RipScript", Record(1, 3), "A.RIP", NotText("RIPscrip")},
        SettingsCase{"Html", Record(1, 6), "A.HTM", NotText("HTML")},
        SettingsCase{"TundraDraw", Record(1, 8), "A.ANS", {ArtFormat::TundraDraw, 80, kBlink}},
        SettingsCase{"BinaryTextHalfWidth",
                     Record(5, 40, 0, true),
                     "A.ANS",
                     {ArtFormat::BinaryText, 80, kIce}},
        SettingsCase{
            "BinaryTextWidthZero", Record(5, 0), "A", {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{"XBin", Record(6, 0), "A", {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{"Gif", Record(2, 0), "A.GIF", NotText("GIF image")},
        SettingsCase{"Bitmap", Record(2, 6), "A.BMP", NotText("bitmap image")},
        SettingsCase{"Vector", Record(3, 0), "A.DXF", NotText("vector drawing")},
        SettingsCase{"Audio", Record(4, 0), "A.MOD", NotText("sound")},
        SettingsCase{"Archive", Record(7, 0), "A.ZIP", NotText("archive")},
        SettingsCase{"Executable", Record(8, 0), "A.EXE", NotText("program")}),
    CaseName);

// The formats that other programs can only call ASCII or ANSi, and those no record names.
INSTANTIATE_TEST_SUITE_P(
    ContentOverGenericType, SettingsTable,
    ::testing::Values(
        SettingsCase{"ArtWorxUnderAscii", Record(1, 0, 80), "A.ANS", Overruled(ArtFormat::ArtWorx),
                     kArtWorxHead, kArtWorxRow},
        SettingsCase{"EmptyArtWorxUnderAnsi", Record(1, 1, 80), "A", Overruled(ArtFormat::ArtWorx),
                     kArtWorxHead, kArtWorxRow - 160},
        SettingsCase{"ArtWorxUnderNone",
                     Record(0, 0),
                     "A.ANS",
                     {ArtFormat::ArtWorx, 80, kBlink},
                     kArtWorxHead,
                     kArtWorxRow},
        SettingsCase{"ArtWorxNoWholeRow",
                     Record(1, 0),
                     "A.ANS",
                     {ArtFormat::Ascii, 80, kBlink},
                     kArtWorxHead,
                     kArtWorxRow + 1},
        SettingsCase{"ArtWorxPaletteNotSixBits",
                     Record(1, 0),
                     "A.ANS",
                     {ArtFormat::Ascii, 80, kBlink},
                     kWrongPalette,
                     kArtWorxRow},
        SettingsCase{
            "AsciiNamedAdf", Record(1, 0), "A.ADF", {ArtFormat::Ascii, 80, kBlink}, "Hello\r\n"},
        SettingsCase{"XBinUnderAnsi", Record(1, 1, 132), "A.ANS", Overruled(ArtFormat::XBin),
                     "XBIN\x1a\x50"},
        SettingsCase{"IceDrawUnderAscii", Record(1, 0), "A.ASC", Overruled(ArtFormat::IceDraw),
                     "\x04"
                     "1.4"},
        SettingsCase{"TundraUnderAscii", Record(1, 0), "A.ANS", Overruled(ArtFormat::TundraDraw),
                     "\x18TUNDRA24"},
        SettingsCase{"PcBoardIsNoGenericType",
                     Record(1, 4),
                     "A.PCB",
                     {ArtFormat::PcBoard, 80, kBlink},
                     "XBIN\x1a"},
        SettingsCase{"BinaryTextByNameAndWholeCells", Record(1, 0), "A.BIN",
                     Overruled(ArtFormat::BinaryText, 160), "AB"},
        SettingsCase{
            "HalfACellStaysAscii", Record(1, 0), "A.BIN", {ArtFormat::Ascii, 80, kBlink}, "ABC"},
        SettingsCase{"WholeCellsWithoutTheNameStayAscii",
                     Record(1, 0),
                     "A.ANS",
                     {ArtFormat::Ascii, 80, kBlink},
                     "AB"}),
    CaseName);

// A file that is no text picture, by its first bytes; text that begins with the same letters is
// text.
INSTANTIATE_TEST_SUITE_P(
    NotTextByContent, SettingsTable,
    ::testing::Values(
        SettingsCase{"RipWithoutRecord", std::nullopt, "A.TXT", NotText("RIPscrip"), "!|1K|*|1B00"},
        SettingsCase{"RipUnderAscii", Record(1, 0), "A.ASC", NotText("RIPscrip", true), "!|1K"},
        SettingsCase{"PngNamedAns", std::nullopt, "A.ANS", NotText("PNG image"),
                     "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv},
        SettingsCase{"M4aNamedAns", std::nullopt, "A.ANS", NotText("MP4 video or sound"),
                     "\0\0\0\x20"
                     "ftypM4A "sv},
        SettingsCase{"Mp3ByItsTag", std::nullopt, "A.ANS", NotText("MP3 sound"), "ID3\x03\0"sv},
        SettingsCase{"Mp3ByItsFrame", std::nullopt, "A.ANS", NotText("MP3 sound"), "\xff\xfb\x90"},
        SettingsCase{"ZipNamedBin", std::nullopt, "A.BIN", NotText("ZIP archive"), "PK\x03\x04"},
        SettingsCase{"TarAtItsOffset", std::nullopt, "A.ANS", NotText("tar archive"), kTarHead},
        SettingsCase{"DosProgram", std::nullopt, "A.ANS", NotText("DOS or Windows program"),
                     "MZ\x90\0\x03\0"sv},
        SettingsCase{
            "TextBeginningMz", std::nullopt, "A.ANS", {ArtFormat::Ansi, 80, kBlink}, "MZ presents"},
        SettingsCase{
            "TextBeginningId3", std::nullopt, "A.NFO", {ArtFormat::Ascii, 80, kBlink}, "ID3 tags"},
        SettingsCase{"BinaryTextRecordHolds",
                     Record(5, 40),
                     "A.BIN",
                     {ArtFormat::BinaryText, 80, kBlink},
                     "\x89PNG\r\n\x1a\n"}),
    CaseName);

TEST(ArtSettingsTest, RecordGivesFontSpacingAndAspect) {
  RecordTypes record = Record(1, 1, 80, true);
  record.letterSpacing = LetterSpacing::NinePixels;
  record.aspect = AspectRatio::Legacy;
  record.fontName = "Amiga Topaz 1+";
  const ArtSettings ansi = ChooseArtSettings(record, "A.ANS");
  EXPECT_EQ(ansi.fontName, "Amiga Topaz 1+");
  EXPECT_EQ(ansi.letterSpacing, LetterSpacing::NinePixels);
  EXPECT_EQ(ansi.aspect, AspectRatio::Legacy);
  EXPECT_EQ(ansi.iceColours, kIce);
  record.letterSpacing = LetterSpacing::EightPixels;
  record.aspect = AspectRatio::Square;
  const ArtSettings square = ChooseArtSettings(record, "A.ANS");
  EXPECT_EQ(square.letterSpacing, LetterSpacing::EightPixels);
  EXPECT_EQ(square.aspect, AspectRatio::Square);
  // XBin keeps its own: the record's flags and font name are not its.
  record.dataType = 6;
  const ArtSettings xbin = ChooseArtSettings(record, "A.XB");
  EXPECT_EQ(xbin.fontName, "");
  EXPECT_EQ(xbin.letterSpacing, LetterSpacing::None);
}

}  // namespace
}  // namespace kolvare
