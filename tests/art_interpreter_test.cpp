// Small pictures of a few bytes each, interpreted and compared with literal pictures of the cells
// they must give: glyphs row by row and, where colour matters, the attributes as hex. Every case
// is fed whole and again one byte at a time, so no sequence or cell depends on how the file was
// cut into chunks.
#include "art/art_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/dos/utf8.h"

namespace kolvare {
namespace {

ArtSettings Ansi(int width = 80) {
  return {ArtFormat::Ansi, width, IceColours::Blink};
}
ArtSettings Ascii(int width = 80) {
  return {ArtFormat::Ascii, width, IceColours::Blink};
}
ArtSettings BinaryText(int width, IceColours ice = IceColours::Blink) {
  return {ArtFormat::BinaryText, width, ice};
}
ArtSettings XBin() {
  return {ArtFormat::XBin, 80, IceColours::Blink};
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string XBinBytes(int width, int height, int fontHeight, int flags, std::string_view body) {
  std::string bytes = "XBIN\x1a";
  for (int value : {width & 0xFF, width >> 8, height & 0xFF, height >> 8, fontHeight, flags})
    bytes += static_cast<char>(value);
  return bytes += body;
}

// The glyphs of the top left `columns` x `rows` cells, one line per row.
std::string GlyphRows(const ArtGrid& grid, int columns, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      AppendUtf8(text, Cp437Glyph(grid.At(column, row).character));
    text += '\n';
  }
  return text;
}

std::string AttributeRows(const ArtGrid& grid, int columns, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X ", grid.At(column, row).attribute);
      text += hex;
    }
    text.back() = '\n';
  }
  return text;
}

// Expected rows, padded with blanks to the region's width.
std::string Picture(const std::vector<std::string>& rows, int columns) {
  std::string text;
  for (const std::string& row : rows) {
    text += row;
    int glyphs = 0;
    for (std::string_view rest = row; !rest.empty(); ++glyphs)
      rest.remove_prefix(std::max<std::size_t>(DecodeUtf8(rest).length, 1));
    text += std::string(static_cast<std::size_t>(columns - glyphs), ' ') + '\n';
  }
  return text;
}

struct PictureCase {
  const char* name;
  ArtSettings settings;
  std::string bytes;
  int columns;  // the region compared
  std::vector<std::string> glyphs;
  std::vector<std::string> attributes = {};  // unchecked when empty
  int height = -1;                           // the picture's height, when it matters
  IceColours ice = IceColours::Blink;
};

void PrintTo(const PictureCase& test, std::ostream* out) {
  *out << test.name;
}

class PictureTable : public ::testing::TestWithParam<PictureCase> {};

std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) {
  return info.param.name;
}

void ExpectPicture(const ArtPicture& picture, const PictureCase& expected) {
  const int rows = static_cast<int>(expected.glyphs.size());
  EXPECT_EQ(GlyphRows(picture.grid, expected.columns, rows),
            Picture(expected.glyphs, expected.columns));
  if (!expected.attributes.empty()) {
    std::string attributes;
    for (const std::string& row : expected.attributes) attributes += row + '\n';
    EXPECT_EQ(AttributeRows(picture.grid, expected.columns, rows), attributes);
  }
  if (expected.height >= 0) {
    EXPECT_EQ(picture.grid.Height(), expected.height);
  }
  EXPECT_EQ(picture.iceColours, expected.ice);
  EXPECT_FALSE(picture.grid.RowsCut());
}

TEST_P(PictureTable, GivesTheCells) {
  const PictureCase& test = GetParam();
  ArtInterpreter whole(test.settings);
  whole.Feed(test.bytes);
  ExpectPicture(whole.Picture(), test);

  ArtInterpreter byByte(test.settings);
  for (const char byte : test.bytes) byByte.Feed(std::string_view(&byte, 1));
  ExpectPicture(byByte.Picture(), test);
}

const std::string k80A = std::string(80, 'A');
const std::string k80C = std::string(80, 'C');

INSTANTIATE_TEST_SUITE_P(
    Ansi, PictureTable,
    ::testing::Values(
        PictureCase{"LineEnds", Ansi(), "AB\r\nCD\nEF\rG", 4, {"AB", "CD", "GF"}},
        PictureCase{"TabStops",
                    Ansi(),
                    "A\tB\r\n12345678\tC\x1b[3;77H\tZ",
                    80,
                    {"A       B", "12345678        C", std::string(79, ' ') + "Z"}},
        PictureCase{"CursorMoves",
                    Ansi(),
                    "\x1b[5;10HA\x1b[2AB\x1b[3CC\x1b[4DD\x1b[BE\x1b[fF\x1b[2;3fG",
                    16,
                    {"F", "  G", "          BD  C", "            E", "         A"}},
        PictureCase{"ZeroMeansOne", Ansi(), "\x1b[0;0HA\x1b[0CB\x1b[0BC", 5, {"A B", "   C"}},
        PictureCase{"SaveAndRestore", Ansi(), "AB\x1b[sCD\x1b[3;1HE\x1b[uF", 5, {"ABFD", "", "E"}},
        // The 81st character wraps at once, so a CR LF after exactly 80 leaves an empty row.
        PictureCase{"WrapAt80",
                    Ansi(),
                    k80A + "B\r\n" + k80C + "\r\nD",
                    80,
                    {k80A, "B", k80C, "", "D"},
                    {},
                    5},
        PictureCase{"WrapAtRecordWidth", Ansi(10), "0123456789ABC", 10, {"0123456789", "ABC"}},
        PictureCase{"StopsAtEndOfText",
                    Ansi(),
                    "AB\x1a"
                    "CD\r\nEF",
                    4,
                    {"AB", ""},
                    {},
                    1},
        PictureCase{"StopsAtEndOfTextInASequence",
                    Ansi(),
                    "AB\x1b[3\x1a"
                    "1mC",
                    4,
                    {"AB"},
                    {"07 07 07 07"}},
        PictureCase{"Colours",
                    Ansi(),
                    "\x1b[31mR\x1b[1mB\x1b[44mb\x1b[0mN\x1b[5mK\x1b[7mV\x1b[27mv\x1b[22;25mn"
                    "\x1b[1;33;41mY\x1b[39mW\x1b[49mw\x1b[mZ\x1b[0;1;7;32mG",
                    13,
                    {"RBbNKVvnYWwZG"},
                    {"04 0C 1C 07 87 F0 87 07 4E 4F 0F 07 28"}},
        // The colour numbers after 38 and 48 would otherwise read as blink, bold and reverse.
        PictureCase{"ExtendedColoursSkipped",
                    Ansi(),
                    "\x1b[38;5;1;44mX\x1b[0;38;2;5;1;7;31mY\x1b[0;48;5;7mZ",
                    3,
                    {"XYZ"},
                    {"17 04 07"}},
        PictureCase{"EraseLine",
                    Ansi(),
                    "ABCDEFGH\r\nABCDEFGH\r\nABCDEFGH\x1b[44m\x1b[1;3H\x1b[K\x1b[2;4H\x1b[1K"
                    "\x1b[3;4H\x1b[2K",
                    10,
                    {"AB", "    EFGH", ""},
                    {"07 07 17 17 17 17 17 17 17 17", "17 17 17 17 07 07 07 07 07 07",
                     "17 17 17 17 17 17 17 17 17 17"}},
        PictureCase{"EraseToEndOfPicture",
                    Ansi(),
                    "AAAA\r\nBBBB\r\nCCCC\x1b[2;3H\x1b[J",
                    4,
                    {"AAAA", "BB", ""},
                    {},
                    2},
        PictureCase{"EraseToStartOfPicture",
                    Ansi(),
                    "AAAA\r\nBBBB\r\nCCCC\x1b[2;3H\x1b[1J",
                    4,
                    {"", "   B", "CCCC"},
                    {},
                    3},
        PictureCase{
            "EraseWholePicture", Ansi(), "AAAA\r\nBBBB\x1b[2JX\x1b[3JY", 4, {"XY", ""}, {}, 1},
        // Rows drawn after an erase are erased by the next one like any others.
        PictureCase{"EraseAfterErase", Ansi(), "AB\x1b[2JCD\x1b[2J\x1b[2;1HE", 3, {"", "E"}, {}, 2},
        PictureCase{"PrivateAndUnknownSequencesIgnored",
                    Ansi(),
                    "\x1b[?7hA\x1b[=3hB\x1b[>1cC\x1b[1;2;3tD\x1b[5 qE\x1b[1:2mF",
                    6,
                    {"ABCDEF"},
                    {"07 07 07 07 07 07"}},
        PictureCase{"EscapeWithoutBracketDropped",
                    Ansi(),
                    "A\x1bXB\x1b\x1b[1mC",
                    4,
                    {"AXBC"},
                    {"07 07 07 0F"}},
        PictureCase{"EveryOtherByteIsItsGlyph",
                    Ansi(),
                    "\x01\x07\x08\x7f\xdb\xb1\xff",
                    7,
                    {"☺•◘⌂█▒\u00A0"}},
        PictureCase{"HugeParametersClamp",
                    Ansi(),
                    "\x1b[99999CA\x1b[99999DB\x1b[99999999999999999999999AC",
                    80,
                    {" C" + std::string(77, ' ') + "A", "B"}},
        // A minus sign is no parameter byte: the whole sequence is ignored, not read as 1 or -1.
        PictureCase{"NegativeParameterIgnored", Ansi(), "\x1b[2;3HA\x1b[-1AB", 5, {"", "  AB"}},
        // Only the first 16 parameters count; the rest of the sequence is read and dropped.
        PictureCase{"ThousandsOfParameters",
                    Ansi(),
                    "\x1b[" + Repeated("1;", 5000) + "31mA\x1b[" + Repeated("2;", 3000) + "HB",
                    3,
                    {"A", " B"},
                    {"0F 07 07", "07 0F 07"}},
        PictureCase{"SequenceCutShortAtEnd", Ansi(), "AB\x1b[1;3", 3, {"AB"}, {}, 1},
        PictureCase{"EscapeAtEnd", Ansi(), "AB\x1b", 3, {"AB"}, {}, 1}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Ascii, PictureTable,
    ::testing::Values(PictureCase{"EscapeIsText",
                                  Ascii(),
                                  "A\x1b[31mB\tC\r\nD\x1a"
                                  "E",
                                  10,
                                  {"A←[31mB C", "D"},
                                  {"07 07 07 07 07 07 07 07 07 07",
                                   "07 07 07 07 07 07 07 07 07 07"},
                                  2},
                      PictureCase{"WrapAtWidth", Ascii(4), "ABCDEF", 4, {"ABCD", "EF"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Binary, PictureTable,
                         ::testing::Values(
                             // 1Ah is a character like any other; the odd last byte is half a cell.
                             PictureCase{"PairsRowByRow",
                                         BinaryText(3),
                                         std::string("A\x1f"
                                                     "B\x2e\x1a\x9c"
                                                     "D\x07\xdb\x4e",
                                                     10) +
                                             "Z",
                                         3,
                                         {"AB→", "D█"},
                                         {"1F 2E 9C", "07 4E 07"},
                                         2},
                             PictureCase{"IceFromSettings",
                                         BinaryText(2, IceColours::BrightBackground),
                                         "A\xc4",
                                         2,
                                         {"A"},
                                         {"C4 07"},
                                         1,
                                         IceColours::BrightBackground}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(
    XBin, PictureTable,
    ::testing::Values(
        PictureCase{"Plain",
                    XBin(),
                    XBinBytes(3, 2, 16, 0,
                              "A\x1f"
                              "B\x2e"
                              "C\x3d"
                              "D\x4c"
                              "E\x5b"
                              "F\x6a"),
                    3,
                    {"ABC", "DEF"},
                    {"1F 2E 3D", "4C 5B 6A"},
                    2},
        // One run of each kind: plain pairs, the character repeated, the attribute repeated, both.
        PictureCase{"CompressedRuns",
                    XBin(),
                    XBinBytes(10, 2, 16, 0x04 | 0x08,
                              "\x02"
                              "A\x1f"
                              "B\x2e"
                              "C\x3d"
                              "\x43\xdb\x01\x02\x03\x04"
                              "\x82\x4exyz"
                              "\xc9\xb1\x9c"),
                    10,
                    {"ABC████xyz", "▒▒▒▒▒▒▒▒▒▒"},
                    {"1F 2E 3D 01 02 03 04 4E 4E 4E", "9C 9C 9C 9C 9C 9C 9C 9C 9C 9C"},
                    2,
                    IceColours::BrightBackground},
        // A run longer than the cells left ends with the picture; nothing lands past it.
        PictureCase{"RunPastTheLastCell",
                    XBin(),
                    XBinBytes(4, 1, 16, 0x04,
                              "\xff"
                              "Q\x1e"
                              "R\x1e"),
                    4,
                    {"QQQQ", ""},
                    {"1E 1E 1E 1E", "07 07 07 07"},
                    1},
        // Palette (48 bytes) and a 512-character font of 2-line glyphs (1,024 bytes) are passed
        // over.
        PictureCase{"OwnPaletteAndFontSkipped",
                    XBin(),
                    XBinBytes(2, 1, 2, 0x01 | 0x02 | 0x10,
                              std::string(48, '\x3f') + std::string(1024, '\xaa') + "P\x0aQ\x0b"),
                    2,
                    {"PQ"},
                    {"0A 0B"},
                    1},
        PictureCase{
            "HeightFromHeader", XBin(), XBinBytes(2, 3, 16, 0, "A\x07"), 2, {"A", "", ""}, {}, 3}),
    CaseName);

// Rows written far apart, across the words and groups of words of the set of written rows: an
// erase of rows above the cursor clears each of them and nothing below.
TEST(ArtEraseTest, EraseReachesRowsFarApart) {
  constexpr int kRows[] = {0, 63, 64, 4095, 4096, 4159, 5000};
  std::string bytes;
  for (const int row : kRows) bytes += "\x1b[" + std::to_string(row + 1) + ";5HX";
  ArtInterpreter art(Ansi());
  art.Feed(bytes + "\x1b[4160;1H\x1b[1J");
  const ArtGrid& grid = art.Picture().grid;
  for (const int row : kRows) {
    EXPECT_EQ(grid.At(4, row).character, row < 4159 ? ' ' : 'X') << "row " << row;
  }
  EXPECT_EQ(grid.Height(), 5001);
}

TEST(ArtPictureTest, XBinSaysWhatItSkipped) {
  ArtInterpreter art(XBin());
  art.Feed(XBinBytes(1, 1, 1, 0x03, std::string(48 + 256, '\0') + "A\x07"));
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(art.Picture().ownPalette);
  EXPECT_EQ(art.Picture().ownFont, OwnFont::Characters256);
  EXPECT_FALSE(art.Picture().unreadable);
}

TEST(ArtPictureTest, XBinWithoutItsHeaderShowsNothing) {
  std::string bytes = XBinBytes(1, 1, 16, 0, "A\x07");
  bytes[3] = 'M';
  ArtInterpreter art(XBin());
  art.Feed(bytes);
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(art.Picture().unreadable);
  EXPECT_EQ(art.Picture().grid.Height(), 0);
}

TEST(ArtPictureTest, NoTextModePictureIsFullAtOnce) {
  ArtInterpreter art({ArtFormat::NotTextMode, 80, IceColours::Blink});
  EXPECT_TRUE(art.Full());
  art.Feed("ABC");
  EXPECT_EQ(art.Picture().grid.Height(), 0);
}

std::string NumberedLines(int count) {
  std::string text;
  for (int line = 0; line < count; ++line) text += "L" + std::to_string(line) + "\r\n";
  return text;
}

TEST(ArtRowLimitTest, FirstScreenIsFullOnlyWhenSomethingLandsBelowIt) {
  ArtInterpreter exact(Ansi(), 25);
  exact.Feed(NumberedLines(25));
  EXPECT_FALSE(exact.Full());  // a picture of 25 rows ending in CR LF is whole
  EXPECT_FALSE(exact.Picture().grid.RowsCut());

  ArtInterpreter longer(Ansi(), 25);
  longer.Feed(NumberedLines(30) + "\x1b[1;1HX");
  EXPECT_TRUE(longer.Full());
  const ArtGrid& grid = longer.Picture().grid;
  EXPECT_TRUE(grid.RowsCut());
  EXPECT_EQ(grid.Height(), 25);
  // Once cut the picture is left as it was: the move back up is not obeyed.
  EXPECT_EQ(GlyphRows(grid, 3, 25).substr(0, 12), "L0 \nL1 \nL2 \n");
  EXPECT_EQ(GlyphRows(grid, 3, 26).substr(24 * 4), "L24\n   \n");
}

TEST(ArtRowLimitTest, HugeCursorPositionWaitsBelowTheRowsKept) {
  ArtInterpreter art(Ansi(), 25);
  art.Feed("A\x1b[99999;99999H");
  EXPECT_FALSE(art.Full());
  art.Feed("B");
  EXPECT_TRUE(art.Full());
  EXPECT_EQ(art.Picture().grid.Height(), 1);
}

// The widest text pictures have the fewest rows: 32 MiB over 1,024 cells of 2 bytes and 9 bytes
// of bookkeeping per row.
TEST(ArtRowLimitTest, GridStaysWithinItsBudget) {
  ArtInterpreter wide(Ansi(1024));
  wide.Feed(Repeated("X\r\n", 20000));
  const ArtGrid& grid = wide.Picture().grid;
  EXPECT_TRUE(wide.Full());
  EXPECT_TRUE(grid.RowsCut());
  EXPECT_EQ(grid.RowLimit(), 16312);
  EXPECT_EQ(grid.Height(), 16312);
  EXPECT_LE(grid.AllocatedBytes(), kGridBudgetBytes);
  EXPECT_EQ(grid.At(0, grid.RowLimit() - 1).character, 'X');
}

TEST(ArtRowLimitTest, WidestXBinStaysWithinItsBudget) {
  ArtInterpreter art(XBin());
  // 65,535 x 65,535 cells, every run 64 repeats of the same cell.
  art.Feed(XBinBytes(0xFFFF, 0xFFFF, 16, 0x04, Repeated("\xff\xdb\x1f", 300000)));
  const ArtGrid& grid = art.Picture().grid;
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(grid.RowsCut());
  EXPECT_EQ(grid.Width(), 0xFFFF);
  EXPECT_EQ(grid.Height(), grid.RowLimit());
  EXPECT_LE(grid.AllocatedBytes(), kGridBudgetBytes);
  EXPECT_EQ(grid.At(0xFFFE, grid.RowLimit() - 1).character, 0xDB);
}

TEST(ArtRowLimitTest, BinaryTextStopsAtItsRowLimit) {
  ArtInterpreter art(BinaryText(2), 2);
  art.Feed(
      "A\x07"
      "B\x07"
      "C\x07"
      "D\x07");
  EXPECT_FALSE(art.Full());
  art.Feed("E\x07");
  EXPECT_TRUE(art.Full());
  EXPECT_EQ(GlyphRows(art.Picture().grid, 2, 3), "AB\nCD\n  \n");
}

}  // namespace
}  // namespace kolvare
