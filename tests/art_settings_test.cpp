// Which format, width and meaning of bit 7 a file is read with: the record's types when they name
// a format, the name's extension when they do not, ANSI when neither does.
#include "art/art_settings.h"

#include <gtest/gtest.h>

namespace kolvare {
namespace {

constexpr IceColours kBlink = IceColours::Blink;
constexpr IceColours kIce = IceColours::BrightBackground;

RecordTypes Record(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t tInfo1 = 0,
                   std::uint8_t flags = 0) {
  return {dataType, fileType, tInfo1, 0, flags};
}

struct SettingsCase {
  const char* name;
  std::optional<RecordTypes> record;
  const char* fileName;
  ArtSettings expected;
};

void PrintTo(const SettingsCase& test, std::ostream* out) {
  *out << test.name;
}

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTable, ChoosesFormatWidthAndColours) {
  const ArtSettings chosen = ChooseArtSettings(GetParam().record, GetParam().fileName);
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
                     Record(0, 0, 40, 1),
                     "A.BIN",
                     {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{
            "UnknownDataTypeUsesName", Record(42, 1, 40), "A.NFO", {ArtFormat::Ascii, 80, kBlink}},
        SettingsCase{"UnknownCharacterTypeUsesName",
                     Record(1, 42, 40),
                     "A.XB",
                     {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{
            "AnsiWidthAndIce", Record(1, 1, 132, 1), "A.ANS", {ArtFormat::Ansi, 132, kIce}},
        SettingsCase{"RecordBeatsName", Record(1, 0, 40), "A.ANS", {ArtFormat::Ascii, 40, kBlink}},
        SettingsCase{"WidthZeroIs80", Record(1, 1, 0), "A", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"WidthPast1024Is80", Record(1, 1, 1025), "A", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"Widest", Record(1, 2, 1024), "A", {ArtFormat::Ansi, 1024, kBlink}},
        SettingsCase{"Source", Record(1, 7, 100), "A.C", {ArtFormat::Ascii, 100, kBlink}},
        SettingsCase{"PcBoardAsAnsi", Record(1, 4), "A.PCB", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"AvatarAsAnsi", Record(1, 5), "A.AVT", {ArtFormat::Ansi, 80, kBlink}},
        SettingsCase{"RipScript", Record(1, 3), "A.RIP", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Html", Record(1, 6), "A.HTM", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"TundraDraw", Record(1, 8), "A.TND", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{
            "BinaryTextHalfWidth", Record(5, 40, 0, 1), "A.ANS", {ArtFormat::BinaryText, 80, kIce}},
        SettingsCase{
            "BinaryTextWidthZero", Record(5, 0), "A", {ArtFormat::BinaryText, 160, kBlink}},
        SettingsCase{"XBin", Record(6, 0), "A", {ArtFormat::XBin, 80, kBlink}},
        SettingsCase{"Bitmap", Record(2, 0), "A.GIF", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Vector", Record(3, 0), "A.DXF", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Audio", Record(4, 0), "A.MOD", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Archive", Record(7, 0), "A.ZIP", {ArtFormat::NotTextMode, 80, kBlink}},
        SettingsCase{"Executable", Record(8, 0), "A.EXE", {ArtFormat::NotTextMode, 80, kBlink}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kolvare
