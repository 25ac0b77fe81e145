// The record decoder against tables written out here: every type name with its numbers, what
// TInfo means per type, the flag bits, every font name with and without a code page.
#include "trailer/record_decoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kolvare {
namespace {

SauceRecord Record(std::uint8_t dataType, std::uint8_t fileType) {
  SauceRecord record{};
  record.dataType = dataType;
  record.fileType = fileType;
  return record;
}

struct NamedType {
  const char* kind;
  std::vector<const char*> names;  // by FileType from 0
};

const std::vector<NamedType> kTypes = {
    {"None", {"None"}},
    {"Character",
     {"ASCII", "ANSi", "ANSiMation", "RIPScript", "PCBoard", "Avatar", "HTML", "Source",
      "TundraDraw"}},
    {"Bitmap",
     {"GIF", "PCX", "LBM/IFF", "TGA", "FLI", "FLC", "BMP", "GL", "DL", "WPG", "PNG", "JPG", "MPG",
      "AVI"}},
    {"Vector", {"DXF", "DWG", "WPG", "3DS"}},
    {"Audio", {"MOD",   "669",    "STM",    "S3M",     "MTM",  "FAR", "ULT", "AMF",  "DMF",
               "OKT",   "ROL",    "CMF",    "MID",     "SADT", "VOC", "WAV", "SMP8", "SMP8S",
               "SMP16", "SMP16S", "PATCH8", "PATCH16", "XM",   "HSC", "IT"}},
    {"BinaryText", {"BinaryText"}},
    {"XBin", {"XBin"}},
    {"Archive", {"ZIP", "ARJ", "LZH", "ARC", "TAR", "ZOO", "RAR", "UC2", "PAK", "SQZ"}},
    {"Executable", {"Executable"}},
};

TEST(RecordDecoderTest, EveryTypeDecodesByNameAndEveryNameFindsItsNumbers) {
  for (std::size_t dataType = 0; dataType < kTypes.size(); ++dataType) {
    const NamedType& kind = kTypes[dataType];
    EXPECT_EQ(DataTypeName(static_cast<std::uint8_t>(dataType)), kind.kind);
    for (std::size_t fileType = 0; fileType < kind.names.size(); ++fileType) {
      const std::string name = kind.names[fileType];
      const DecodedRecord decoded = DecodeRecord(
          Record(static_cast<std::uint8_t>(dataType), static_cast<std::uint8_t>(fileType)));
      ASSERT_NE(decoded.type, nullptr) << name;
      EXPECT_EQ(decoded.type->name, name);
      EXPECT_EQ(decoded.dataTypeName, kind.kind);
      const std::string qualified = std::string(kind.kind) + "/" + name;
      for (const std::string& spelling : {qualified, name}) {
        std::string lower;
        for (const char c : spelling) lower += static_cast<char>(std::tolower(c));
        const TypeLookup found = FindTypeByName(lower);
        if (name == "WPG") {
          EXPECT_EQ(found.row == nullptr, spelling == name) << spelling << found.problem;
          if (!found.row) continue;
        }
        ASSERT_NE(found.row, nullptr) << spelling << ": " << found.problem;
        EXPECT_EQ(found.row->dataType, dataType) << spelling;
        EXPECT_EQ(found.row->fileType, fileType) << spelling;
      }
    }
  }
  EXPECT_EQ(FindTypeByName("WPG").problem, "'WPG' is both Bitmap/WPG and Vector/WPG");
  EXPECT_EQ(FindTypeByName("WPG", 3).row->dataType, 3);
  EXPECT_EQ(FindTypeByName("BIN").row->dataType, kBinaryTextDataType);
  EXPECT_EQ(FindTypeByName("ANSI ").row, nullptr);
  EXPECT_EQ(FindTypeByName("Audio/ANSi").row, nullptr);
  EXPECT_EQ(FindTypeByName("Sound/MOD").problem, "no data type is called 'Sound'");
}

TEST(RecordDecoderTest, UnknownNumbersHaveNoName) {
  for (const auto& [dataType, fileType] : {std::pair<int, int>{9, 0},
                                           {255, 1},
                                           {0, 1},
                                           {1, 9},
                                           {2, 14},
                                           {3, 4},
                                           {4, 25},
                                           {6, 1},
                                           {7, 10},
                                           {8, 1}}) {
    const DecodedRecord decoded = DecodeRecord(
        Record(static_cast<std::uint8_t>(dataType), static_cast<std::uint8_t>(fileType)));
    EXPECT_EQ(decoded.type, nullptr) << dataType << "/" << fileType;
    EXPECT_EQ(decoded.dataTypeName.has_value(), dataType <= 8);
  }
}

TEST(RecordDecoderTest, TInfoReadsByWhatItMeansForTheType) {
  struct Case {
    std::uint8_t dataType, fileType;
    std::uint16_t tInfo1, tInfo2, tInfo3;
    RecordMeasures expected;
  };
  const Case cases[] = {
      {1, 1, 132, 50, 7, {.width = 132, .lines = 50}},
      {1, 0, 0, 25, 0, {.width = 80, .lines = 25}},
      {1, 2, 80, 0, 0, {.width = 80, .lines = 0}},
      {1, 3, 640, 350, 16, {.width = 640, .height = 350, .colors = 16}},
      {1, 4, 80, 30, 0, {.width = 80, .lines = 30}},
      {1, 6, 80, 30, 0, {}},
      {2, 10, 320, 200, 8, {.width = 320, .height = 200, .depth = 8}},
      {3, 0, 1, 2, 3, {}},
      {4, 18, 44100, 0, 0, {.sampleRate = 44100}},
      {4, 0, 44100, 0, 0, {}},
      {5, 80, 1, 2, 3, {.width = 160}},
      {6, 0, 0, 40, 0, {.width = 0, .lines = 40}},
      {7, 0, 80, 25, 0, {}},
  };
  for (const Case& one : cases) {
    SauceRecord record = Record(one.dataType, one.fileType);
    WriteLittleEndian16(record.tInfo1, one.tInfo1);
    WriteLittleEndian16(record.tInfo2, one.tInfo2);
    WriteLittleEndian16(record.tInfo3, one.tInfo3);
    const RecordMeasures got = DecodeRecord(record).measures;
    const std::string label = std::to_string(one.dataType) + "/" + std::to_string(one.fileType);
    EXPECT_EQ(got.width, one.expected.width) << label;
    EXPECT_EQ(got.lines, one.expected.lines) << label;
    EXPECT_EQ(got.height, one.expected.height) << label;
    EXPECT_EQ(got.depth, one.expected.depth) << label;
    EXPECT_EQ(got.colors, one.expected.colors) << label;
    EXPECT_EQ(got.sampleRate, one.expected.sampleRate) << label;
  }
}

TEST(RecordDecoderTest, FlagBitsDecodeAndEncodeBackKeepingTheHighBits) {
  struct Case {
    std::uint8_t flags;
    bool ice;
    const char* spacing;
    const char* aspect;
  };
  const Case cases[] = {
      {0x00, false, "none", "none"},      {0x01, true, "none", "none"},
      {0x02, false, "8", "none"},         {0x04, false, "9", "none"},
      {0x06, false, "invalid", "none"},   {0x08, false, "none", "legacy"},
      {0x10, false, "none", "square"},    {0x18, false, "none", "invalid"},
      {0x1F, true, "invalid", "invalid"}, {0xE5, true, "9", "none"},
  };
  for (const Case& one : cases) {
    const RecordFlags decoded = DecodeFlags(one.flags);
    EXPECT_EQ(decoded.iceColours, one.ice) << int(one.flags);
    EXPECT_EQ(LetterSpacingName(decoded.letterSpacing), one.spacing) << int(one.flags);
    EXPECT_EQ(AspectName(decoded.aspect), one.aspect) << int(one.flags);
    EXPECT_EQ(EncodeFlags(decoded, one.flags & 0xE0), one.flags);
  }
  for (const std::uint8_t type : {0, 1, 2}) EXPECT_TRUE(DecodeRecord(Record(1, type)).flags);
  EXPECT_TRUE(DecodeRecord(Record(5, 80)).flags);
  for (const auto& [dataType, fileType] : {std::pair<int, int>{1, 3}, {1, 4}, {6, 0}, {0, 0}})
    EXPECT_FALSE(DecodeRecord(Record(static_cast<std::uint8_t>(dataType),
                                     static_cast<std::uint8_t>(fileType)))
                     .flags);
  EXPECT_EQ(LetterSpacingByName("NONE"), LetterSpacing::None);
  EXPECT_EQ(LetterSpacingByName("9"), LetterSpacing::NinePixels);
  EXPECT_EQ(LetterSpacingByName("invalid"), std::nullopt);
  EXPECT_EQ(LetterSpacingByName("10"), std::nullopt);
  EXPECT_EQ(AspectByName("Square"), AspectRatio::Square);
  EXPECT_EQ(AspectByName("invalid"), std::nullopt);
}

TEST(RecordDecoderTest, EveryListedFontWithAndWithoutACodePageIsKnownOthersStayText) {
  const std::vector<std::string> pages = {"437", "720", "737", "775", "819", "850", "852", "855",
                                          "857", "858", "860", "861", "862", "863", "864", "865",
                                          "866", "869", "872", "KAM", "MAZ", "MIK"};
  std::set<std::string> expected = {
      "Amiga Topaz 1",         "Amiga Topaz 1+",      "Amiga Topaz 2",      "Amiga Topaz 2+",
      "Amiga P0T-NOoDLE",      "Amiga MicroKnight",   "Amiga MicroKnight+", "Amiga mOsOul",
      "C64 PETSCII unshifted", "C64 PETSCII shifted", "Atari ATASCII"};
  for (const std::string base : {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA", "IBM EGA43"}) {
    expected.insert(base);
    for (const std::string& page : pages) expected.insert(base + " " + page);
  }
  const std::span<const std::string> listed = ListedFontNames();
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  SauceRecord record = Record(1, 1);
  for (const std::string& name : expected) {
    record.filler = FontField(name);
    const DecodedRecord decoded = DecodeRecord(record);
    ASSERT_TRUE(decoded.font) << name;
    EXPECT_EQ(decoded.font->text, name);
    EXPECT_TRUE(decoded.font->listed) << name;
    std::string upper;
    for (const char c : name) upper += static_cast<char>(std::toupper(c));
    EXPECT_EQ(FontByName(upper), name);
  }
  record.filler.fill(' ');
  std::copy_n("IBM VGA", 7, record.filler.begin());
  EXPECT_TRUE(DecodeRecord(record).font->listed) << "space padding";
  record.filler = FontField("IBM VGA 999");
  EXPECT_EQ(DecodeRecord(record).font->text, "IBM VGA 999");
  EXPECT_FALSE(DecodeRecord(record).font->listed);
  EXPECT_EQ(FontByName("IBM VGA 999"), std::nullopt);
  EXPECT_EQ(FontByName("IBM VGA  437"), std::nullopt);
  record.filler.fill(0);
  EXPECT_FALSE(DecodeRecord(record).font);
  record.filler = FontField("IBM VGA");
  record.dataType = 2;
  EXPECT_FALSE(DecodeRecord(record).font) << "a bitmap has no font";
}

}  // namespace
}  // namespace kolvare
