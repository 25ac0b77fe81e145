// Small pictures of a few bytes each, interpreted and compared with literal pictures of the cells
// they must give: glyphs row by row and, where colour matters, the attributes as hex. Every case
// is fed whole and again one byte at a time, so no sequence or cell depends on how the file was
// cut into chunks.
#include "art/art_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/decoders/text_decoder.h"
#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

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
// The width and the blink setting are starting values: the cases expect the size in the header and
// its 08h flag to win over them.
ArtSettings XBin() {
  return {ArtFormat::XBin, 80, IceColours::Blink};
}
// For formats whose cases need neither another width nor another meaning of attribute bit 7 to
// start from.
ArtSettings Format(ArtFormat format) {
  return {format, 80, IceColours::Blink};
}
// iCE Draw needs the picture's length to find its font and palette.
ArtSettings IceDraw(std::string_view bytes) {
  // The length must be that of the whole file even when the bytes are then fed one at a time, so
  // it is taken here and not from what Feed has seen.
  ArtSettings settings = Format(ArtFormat::IceDraw);
  settings.contentBytes = bytes.size();
  return settings;
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Builds the 11-byte header and appends the body: the name, 1Ah, width and height with the low
// byte first, the font height and the flags. A width of 10 becomes 0Ah 00h, and FFFFh becomes FFh
// FFh. The flags used below are 01h for a palette, 02h for a font, 04h for compressed runs, 08h
// for bright backgrounds and 10h for 512 characters. Nothing checks that the body fits them.
std::string XBinBytes(int width, int height, int fontHeight, int flags, std::string_view body) {
  std::string bytes = "XBIN\x1a";
  for (int value : {width & 0xFF, width >> 8, height & 0xFF, height >> 8, fontHeight, flags})
    bytes += static_cast<char>(value);
  return bytes += body;
}

// The glyphs of the top left `columns` x `rows` cells, one line per row.
std::string GlyphRows(const ArtGrid& grid, int columns, int rows) {
  // Glyphs are written by their CP437 meaning whatever character set the picture names. Rows below
  // the picture's height may be asked for and come out as blanks, which some cases rely on to show
  // that nothing was drawn there.
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      AppendUtf8(text, Cp437Glyph(grid.At(column, row).Glyph()));
    text += '\n';
  }
  return text;
}

std::string AttributeRows(const ArtGrid& grid, int columns, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Two hex digits, the space and the closing zero fill the four bytes exactly.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X ", grid.At(column, row).Attribute());
      text += hex;
    }
    // The space after the last cell becomes the line end, so a row must have at least one column.
    text.back() = '\n';
  }
  return text;
}

std::string ColourText(ArtColour colour) {
  // The longest text, #RRGGBB, takes seven characters and the closing zero.
  char text[8];
  // The two kinds print differently on purpose: palette colour 4 gives "4" and a 24-bit red gives
  // "#FF0000", so a case also tells whether a colour stayed indexed.
  if (colour.isRgb) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.rgb.red, colour.rgb.green,
                  colour.rgb.blue);
  } else {
    std::snprintf(text, sizeof text, "%X", colour.index);
  }
  return text;
}

// Each cell's foreground and background: a palette index as one hex digit, a 24-bit colour as
// #RRGGBB; a blinking cell ends in '*'.
std::string ColourRows(const ArtGrid& grid, int columns, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const ArtCell& cell = grid.At(column, row);
      text += ColourText(cell.Foreground()) + "," + ColourText(cell.Background()) +
              (cell.Blink() ? "*" : "") + " ";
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
    // Glyphs are counted, not bytes: "AB→" is five bytes of UTF-8 but three cells, so in a region
    // of four columns it gets one blank.
    int glyphs = 0;
    // Each step goes forward at least one byte, so the loop ends even where decoding reports a
    // length of 0.
    for (std::string_view rest = row; !rest.empty(); ++glyphs)
      rest.remove_prefix(std::max<std::size_t>(DecodeUtf8(rest).length, 1));
    // An expected row must not be longer than the region: the difference would turn negative and,
    // as an unsigned size, ask for an enormous string.
    text += std::string(static_cast<std::size_t>(columns - glyphs), ' ') + '\n';
  }
  return text;
}

// One row of a table. The number of glyph rows sets how many rows are compared, so an empty string
// at the end is a check that the row is blank. The later fields have defaults, and a case that
// needs a late one must spell out those before it, as {} or -1.
struct PictureCase {
  const char* name;
  ArtSettings settings;
  std::string bytes;
  int columns;  // the region compared
  std::vector<std::string> glyphs;
  std::vector<std::string> attributes = {};  // unchecked when empty
  int height = -1;                           // the picture's height, when it matters
  // Compared in each case, unlike the fields that may be left unchecked; the default therefore
  // asserts that bit 7 still means blinking.
  IceColours ice = IceColours::Blink;
  std::vector<std::string> colours = {};  // as ColourRows gives them; unchecked when empty
};

// GoogleTest finds this by its argument type and prints the name when a case fails, instead of a
// dump of the structure's bytes.
void PrintTo(const PictureCase& test, std::ostream* out) {
  *out << test.name;
}

class PictureTable : public ::testing::TestWithParam<PictureCase> {};

// GoogleTest makes the name part of the test's name, so it must be letters, digits or underscores
// and must not occur twice in one table.
std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) {
  return info.param.name;
}

// Compares the parts a case has spelled out. Glyphs, the meaning of bit 7 and the absence of cut
// rows are checked for each case, so a picture that runs past the row budget does not belong in
// these tables.
void ExpectPicture(const ArtPicture& picture, const PictureCase& expected) {
  const int rows = static_cast<int>(expected.glyphs.size());
  EXPECT_EQ(GlyphRows(picture.grid, expected.columns, rows),
            Picture(expected.glyphs, expected.columns));
  if (!expected.attributes.empty()) {
    // The expected rows are joined with line ends into one text, so a failure shows the whole
    // region and not just the first wrong cell.
    std::string attributes;
    for (const std::string& row : expected.attributes) attributes += row + '\n';
    EXPECT_EQ(AttributeRows(picture.grid, expected.columns, rows), attributes);
  }
  if (!expected.colours.empty()) {
    std::string colours;
    for (const std::string& row : expected.colours) colours += row + '\n';
    EXPECT_EQ(ColourRows(picture.grid, expected.columns, rows), colours);
  }
  // The height is checked apart from the glyphs, because a blank row inside the picture and one
  // below it look the same in the text.
  if (expected.height >= 0) {
    EXPECT_EQ(picture.grid.Height(), expected.height);
  }
  EXPECT_EQ(picture.iceColours, expected.ice);
  EXPECT_FALSE(picture.grid.RowsCut());
}

// Two fresh interpreters get the same settings and must give the same picture, so state carried
// from one Feed to the next is compared with state kept inside a single call.
TEST_P(PictureTable, GivesTheCells) {
  const PictureCase& test = GetParam();
  ArtInterpreter whole(test.settings);
  whole.Feed(test.bytes);
  ExpectPicture(whole.Picture(), test);

  ArtInterpreter byByte(test.settings);
  // The view points at the loop's own variable and is good for this call alone, so an interpreter
  // that kept the view instead of the byte would read the wrong data later.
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
        // Sequences whose 'm' lies anywhere in their first 16 bytes or past them, a text 'm'
        // right after one, and the same sequence twice read the same whatever the order.
        PictureCase{"ColourSequencesOfEveryLength",
                    Ansi(),
                    "\x1b[0;0;0;0;0;0;1;34mA\x1b[0;0;0;0;0;1;34mB\x1b[0;0;0;0;1;32mC"
                    "\x1b[0;0;0;1;33;45mm\x1b[0;0;0;0;0;1;34mE\x1b[0;0;0;0;0;0;1;3mF"
                    "\x1b[1;33;41mG\x1b[0mH\x1b[22;33;41mI\x1b[5mJ\r\n" +
                        std::string(20, 'x'),
                    10,
                    {"ABCmEFGHIJ"},
                    {"09 09 0A 5E 09 0F 4E 07 46 C6"}},
        // The colour numbers after 38 and 48 are colours, never blink, bold or reverse; those
        // below 16 stay indexed.
        PictureCase{"ExtendedColours",
                    Ansi(),
                    "\x1b[38;5;1;48;5;12mA\x1b[38;5;196mB\x1b[48;5;244mC\x1b[0;38;2;10;20;30mD"
                    "\x1b[48:2:1:2:3mE\x1b[38:2::255:128:0mF\x1b[38:5:3;5mG\x1b[0;38;2;5;1;7;31mH",
                    8,
                    {"ABCDEFGH"},
                    {},
                    -1,
                    IceColours::Blink,
                    {"4,9 #FF0000,9 #FF0000,#808080 #0A141E,0 #0A141E,#010203 #FF8000,#010203 "
                     "6,#010203* 4,0"}},
        // A bright code is bold or blink with the colour, as DOS keeps it: reverse leaves the
        // intensity with the foreground, and a bright background is the blink bit.
        PictureCase{"BrightCodes",
                    Ansi(),
                    "\x1b[91mA\x1b[104mB\x1b[1;97;100mC\x1b[0;7;92mD\x1b[0;1;38;2;1;1;1mE"
                    "\x1b[0;97m\x1b[7mF\x1b[0;1;37m\x1b[7mG\x1b[0;97;22mH\x1b[0;104;7mI",
                    9,
                    {"ABCDEFGHI"},
                    {},
                    -1,
                    IceColours::Blink,
                    {"C,0 C,1* F,0* 8,2 #010101,0 8,7 8,7 7,0 1,7*"}},
        // Two PabloDraw sequences; others ending in t (window controls) change nothing.
        PictureCase{"PabloDrawColours",
                    Ansi(),
                    "\x1b[1;255;0;128tA\x1b[0;1;2;3tB\x1b[2;1;1;1tC\x1b[1;2;3tD\x1b[0mE",
                    5,
                    {"ABCDE"},
                    {},
                    -1,
                    IceColours::Blink,
                    {"#FF0080,0 #FF0080,#010203 #FF0080,#010203 #FF0080,#010203 7,0"}},
        // Channels of one, two and three digits, clamped past 255 and empty, with text enough
        // after each for the whole sequence to be read at once; a fifth parameter is no colour.
        PictureCase{"PabloDrawChannelDigits",
                    Ansi(),
                    "\x1b[1;12;345;6tA\x1b[0;1000;7;8tB\x1b[1;;9;9tC\x1b[1;7;77;0tD"
                    "\x1b[0;1;2;3;tEFGHIJKLMNOPQRST",
                    5,
                    {"ABCDE"},
                    {},
                    -1,
                    IceColours::Blink,
                    {"#0CFF06,0 #0CFF06,#FF0708 #000909,#FF0708 #074D00,#FF0708 #074D00,#FF0708"}},
        // A PabloDraw colour beside a bright indexed colour, and under reverse, each sequence with
        // text enough after it to be read at once.
        PictureCase{"PabloDrawBesideBoldAndReverse",
                    Ansi(),
                    "\x1b[1;31m\x1b[0;1;2;3tA\x1b[7m\x1b[1;4;5;6tB\x1b[27mCD",
                    4,
                    {"ABCD"},
                    {},
                    -1,
                    IceColours::Blink,
                    {"C,#010203 #010203,#040506 #040506,#010203 #040506,#010203"}},
        PictureCase{"ColonsOutsideColoursIgnored", Ansi(), "\x1b[2:3HA", 2, {"A"}},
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
                    "\x1b[?7hA\x1b[=3hB\x1b[>1cC\x1b[8;2;3tD\x1b[5 qE\x1b[1:2mF",
                    6,
                    {"ABCDEF"},
                    {"07 07 07 07 07 07"}},
        PictureCase{"EscapeWithoutBracketDropped",
                    Ansi(),
                    "A\x1bYB\x1b\x1b[1mC",
                    4,
                    {"AYBC"},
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

// A code needs two hex digits, in either case: @X1F and @x4e set attributes, while @XG1 stays on
// the screen as four characters. In "@@X07" the first @ fails as a code and is shown, yet the
// second still opens one, so D gets 07h. In AnsiWithin, ESC[31m after @X1F gives 14h and not 1Ch:
// the brightness belonged to the replaced colour Fh and is not a bold that stays on. A code cut
// off by the end of the bytes shows nothing.
INSTANTIATE_TEST_SUITE_P(
    PcBoard, PictureTable,
    ::testing::Values(
        // A code that goes wrong is text, and what follows it is read afresh.
        PictureCase{"AttributeCodes",
                    Format(ArtFormat::PcBoard),
                    "@X1FA@x4eB@XG1C@@X07D",
                    9,
                    {"AB@XG1C@D"},
                    {"1F 4E 4E 4E 4E 4E 4E 4E 07"}},
        PictureCase{"ClearScreenCode",
                    Format(ArtFormat::PcBoard),
                    "AAAA\r\nBB@CLS@C@CLX",
                    5,
                    {"C@CLX", ""},
                    {},
                    1},
        PictureCase{"AnsiWithin",
                    Format(ArtFormat::PcBoard),
                    "@X1F\x1b[31mA\x1b[2;2H@X8EB",
                    2,
                    {"A", " B"},
                    {"14 07", "07 8E"}},
        PictureCase{"CodeCutAtEnd", Format(ArtFormat::PcBoard), "AB@X1", 3, {"AB"}, {}, 1}),
    CaseName);

// In the first case ^V^A takes 9Fh but keeps 1Fh, and ^V^B then adds the blink that makes 9Fh.
// After B the move up stops at the top row, the move right skips a cell, and C lands in column 4.
// ^V^H 3, 2 puts D in row 3, column 2, and 19h repeats E three times up to column 5. One row up
// and two columns left, F lands in column 4. In the last case 1Ah is first an attribute and then
// the character to repeat; the third 1Ah is no argument and ends the text before B.
INSTANTIATE_TEST_SUITE_P(
    Avatar, PictureTable,
    ::testing::Values(
        // Cyan until told otherwise; blink only through ^V^B; ^V^H takes row, then column.
        PictureCase{"AttributesMovesAndRepeat",
                    Format(ArtFormat::Avatar),
                    "\x16\x01\x9f"
                    "A\x16\x02"
                    "B\x16\x03\x16\x06"
                    "C\x16\x08\x03\x02"
                    "D\x19"
                    "E\x03\x16\x03\x16\x05\x16\x05"
                    "F",
                    5,
                    {"AB C", "   F", " DEEE"},
                    {"1F 9F 07 9F 07", "07 07 07 9F 07", "07 9F 9F 9F 9F"}},
        PictureCase{"ClearAndClearToEndOfLine",
                    Format(ArtFormat::Avatar),
                    "ABCD\r\nEF\x0cXY\x16\x01\x4e\x16\x07",
                    4,
                    {"XY", ""},
                    {"03 03 4E 4E", "07 07 07 07"},
                    1},
        // Every byte value is a number where an argument is due, 1Ah too.
        PictureCase{"EndOfTextAsAnArgument",
                    Format(ArtFormat::Avatar),
                    "\x16\x01\x1a"
                    "A\x19\x1a\x02\x1a"
                    "B",
                    3,
                    {"A\u2192\u2192"},
                    {"1A 1A 1A"},
                    1}),
    CaseName);

// The data holds zero bytes, so the literal's length is given and must follow any change: 9 for
// the header, 10 for A, 1 for B, 9 for the move, 6 each for C and D, 41 in all. Code 06h brings
// both colours, 02h the foreground and 04h the background, and what a code does not bring stays: C
// keeps the ground #000080 and D keeps the green of C. Each colour is four bytes with the first
// one passed over. The position counts from 0, so row 2, column 2 is the third cell of the third
// row.
INSTANTIATE_TEST_SUITE_P(TundraDraw, PictureTable,
                         ::testing::Values(PictureCase{
                             "ColoursAndPositions",
                             Format(ArtFormat::TundraDraw),
                             std::string("\x18TUNDRA24"
                                         "\x06"
                                         "A\x00\xff\x00\x00\x00\x00\x00\x80"
                                         "B\x01\x00\x00\x00\x02\x00\x00\x00\x02"
                                         "\x02"
                                         "C\x00\x00\xff\x00"
                                         "\x04"
                                         "D\x00\x10\x20\x30",
                                         41),
                             4,
                             {"AB", "", "  CD"},
                             {},
                             3,
                             IceColours::Blink,
                             {"#FF0000,#000080 #FF0000,#000080 7,0 7,0", "7,0 7,0 7,0 7,0",
                              "7,0 7,0 #00FF00,#000080 #00FF00,#102030"}}),
                         CaseName);

// The escape byte is drawn as its own glyph and the rest of the sequence as text, so the colours
// stay 07h. Tabs, line ends and 1Ah keep their meaning: B is in column 7, the tab goes on to the
// stop after column 8, and C takes column 9. E comes after 1Ah and is not drawn.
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

// The format has no header, so the width and the meaning of bit 7 can come from the settings
// alone. At width 3 the first six bytes fill a row and the next four give D and a block in the
// second. Z has no attribute byte, so the third cell stays blank at 07h. With bright backgrounds
// C4h is kept whole, and the picture reports the setting it was given.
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

// In a compressed picture the top two bits of a run's first byte give its kind and the low six its
// length less one. 02h is three plain pairs; 43h is one character with four attributes; 82h is one
// attribute, 4Eh, with three characters; C9h is one pair repeated ten times, which fills the
// second row. FFh asks for 64 copies where four cells are left, so Q fills them and R is not
// drawn. HeightFromHeader sends one cell of six, and the height is still the three rows announced.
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
// OSC, DCS, APC, PM and SOS strings draw nothing in any dialect that reads escapes, whatever
// they hold, ended by BEL or by ESC \; the text of a link between its two strings is drawn. An
// ESC opening anything else cuts a string short, and a string past the bound ends there.
TEST(ArtControlStringTest, StringsDrawNothing) {
  const std::string bell = "\x07";
  const std::string terminator = "\x1b\\";
  const struct {
    const char* name;
    std::string (*make)(const std::string& end);
    const char* firstRow;
  } strings[] = {
      {"link",
       [](const std::string& end) {
         return "\x1b]8;;http://art.example/@CLS@" + end + "link\x1b]8;;" + end;
       },
       "AlinkB"},
      {"title", [](const std::string& end) { return "\x1b]0;Title\x0c\x16\x08\x01\x01" + end; },
       "AB"},
      {"DCS", [](const std::string& end) { return "\x1bPq#0;2;0;0;0#0~~@-" + end; }, "AB"},
      {"APC", [](const std::string& end) { return "\x1b_Gf=100,m=1;iVBORw0KGgo=" + end; }, "AB"},
      {"PM", [](const std::string& end) { return "\x1b^private" + end; }, "AB"},
      {"SOS", [](const std::string& end) { return "\x1bXstart" + end; }, "AB"},
  };
  const struct {
    std::string bytes;
    std::vector<std::string> rows;
  } others[] = {
      {"A\x1b]0;never ended", {"A", ""}},
      {"A\x1b]0;cut short\x1b[2;1HB", {"A", "B"}},
      {"A\x1b]" + std::string(kMostControlStringBytes, 'x') + "Z\x07" + "B", {"AZ\u2022B", ""}},
  };
  const auto expect = [](ArtFormat format, const std::string& bytes,
                         const std::vector<std::string>& rows) {
    const int height = rows.back().empty() ? 1 : 2;
    ArtInterpreter whole(Format(format));
    whole.Feed(bytes);
    ArtInterpreter byByte(Format(format));
    for (const char byte : bytes) byByte.Feed(std::string_view(&byte, 1));
    for (const ArtInterpreter* art : {&whole, &byByte}) {
      EXPECT_EQ(GlyphRows(art->Picture().grid, 8, 2), Picture(rows, 8)) << bytes.substr(0, 40);
      EXPECT_EQ(art->Picture().grid.Height(), height) << bytes.substr(0, 40);
    }
  };
  for (const ArtFormat format : {ArtFormat::Ansi, ArtFormat::PcBoard, ArtFormat::Avatar}) {
    for (const auto& string : strings) {
      for (const std::string& end : {bell, terminator})
        expect(format, "A" + string.make(end) + "B\r\nC", {string.firstRow, "C"});
    }
    for (const auto& other : others) expect(format, other.bytes, other.rows);
  }
}

// Rows written far apart, across the words and groups of words of the set of written rows: an
// erase of rows above the cursor clears each of them and nothing below.
TEST(ArtEraseTest, EraseReachesRowsFarApart) {
  // The pairs 63 and 64, 4095 and 4096 lie on either side of a multiple of 64 and of 64 times 64,
  // where an index split into words would go wrong first.
  constexpr int kRows[] = {0, 63, 64, 4095, 4096, 4159, 5000};
  std::string bytes;
  // Rows count from 0 in the grid and from 1 in the sequence. Column 5 is cell 4, which is where
  // the checks look.
  for (const int row : kRows) bytes += "\x1b[" + std::to_string(row + 1) + ";5HX";
  ArtInterpreter art(Ansi());
  // Row 4160 in the sequence is grid row 4159. The erase takes the rows above it whole but this
  // row just up to the cursor in column 1, so the X in column 5 survives, as does the one in row
  // 5000.
  art.Feed(bytes + "\x1b[4160;1H\x1b[1J");
  const ArtGrid& grid = art.Picture().grid;
  for (const int row : kRows) {
    EXPECT_EQ(grid.At(4, row).Glyph(), row < 4159 ? ' ' : 'X') << "row " << row;
  }
  // The lowest row written is 5000, counted from 0; erasing rows above it does not shrink the
  // picture.
  EXPECT_EQ(grid.Height(), 5001);
}

// Colour n has red n, green 63 - n and no blue, in six-bit values: colour 5 is 5, 58, 0. The first
// 64 all differ, so an entry taken from the wrong place or with red and green exchanged is
// noticed.
std::string SixBitPalette(int colours) {
  std::string bytes;
  for (int colour = 0; colour < colours; ++colour)
    bytes += {static_cast<char>(colour % 64), static_cast<char>(63 - colour % 64), 0};
  return bytes;
}

TEST(ArtPictureTest, XBinKeepsItsPaletteAndFont) {
  ArtInterpreter art(XBin());
  // With glyphs one line high, 256 characters take 256 bytes and a character's code is also the
  // place of its bitmap.
  std::string font(256, '\0');
  font[0x41] = '\x81';
  // Flags 03h announce both palette and font, and they must follow the header in that order,
  // before the single cell.
  art.Feed(XBinBytes(1, 1, 1, 0x03, SixBitPalette(16) + font + "A\x07"));
  // The header promises one cell; once it has arrived, no further byte can matter.
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(art.Picture().ownPalette);
  // The expected values are those of six bits moved up by two, with their top two repeated below:
  // 63 gives 252 + 3 = 255, 48 gives 192 + 3 = 195 and 15 gives 60.
  EXPECT_EQ(art.Picture().palette[0], (Rgb{0, 255, 0}));
  EXPECT_EQ(art.Picture().palette[15], (Rgb{60, 195, 0}));  // 15 and 48 of 63
  EXPECT_EQ(art.Picture().font.bitmaps[0x41], 0x81);
  EXPECT_EQ(art.Picture().font.characters, 256);
  EXPECT_EQ(art.Picture().font.height, 1);
  EXPECT_EQ(art.Picture().font.bitmaps.size(), 256u);
  EXPECT_FALSE(art.Picture().unreadable);
}

// The palette's 16 text colours are 0-5, 20, 7 and 56-63 of its 64; bit 7 brightens the background.
TEST(ArtPictureTest, ArtWorxBringsPaletteAndFont) {
  // Sixteen lines for each of 256 characters make 4,096 bytes, and the first line of B is at 16
  // times its code.
  std::string font(4096, '\0');
  font[16 * 'B'] = '\x7e';
  // A version byte, 64 colours of three bytes, the font, then pairs of character and attribute.
  const std::string bytes = "\x01" + SixBitPalette(64) + font +
                            "A\x06"
                            "B\x9f";
  ArtInterpreter art(Format(ArtFormat::ArtWorx));
  // Fed one byte at a time, so the palette and the font are cut at each possible place.
  for (const char byte : bytes) art.Feed(std::string_view(&byte, 1));
  const ArtPicture& picture = art.Picture();
  EXPECT_EQ(picture.grid.Width(), 80);
  EXPECT_EQ(GlyphRows(picture.grid, 3, 1), "AB \n");
  EXPECT_EQ(AttributeRows(picture.grid, 2, 1), "06 9F\n");
  // The settings said blink; the format itself makes bit 7 a bright background, so 9Fh is white on
  // bright blue.
  EXPECT_EQ(picture.iceColours, IceColours::BrightBackground);
  EXPECT_TRUE(picture.ownPalette);
  EXPECT_EQ(picture.palette[5], SixBitColour(5, 58, 0));
  // Entry 6 comes from colour 20 of the file, whose green is 63 - 20 = 43; taking colour 6 instead
  // would give 6, 57, 0. Entry 8 comes from colour 56 in the same way.
  EXPECT_EQ(picture.palette[6], SixBitColour(20, 43, 0));
  EXPECT_EQ(picture.palette[8], SixBitColour(56, 7, 0));
  EXPECT_EQ(picture.font.bitmaps[16 * 'B'], 0x7e);
}

// Runs are 01h 00h, a 16-bit count, then the pair; the font and palette follow the last cell.
TEST(ArtPictureTest, IceDrawRunsFontAndPalette) {
  std::string font(4096, '\0');
  // The second line of character 0, so a font read one byte early or late shows up in the last
  // check.
  font[1] = '\x3c';
  // Both literals hold zero bytes, so their lengths, 12 and 10, are given. The header's corners
  // run from column 0, row 0 to column 3, row 1: a width of 4. The cells are A, a run of three B
  // and one C, five of the eight there is room for. Their end is found by counting back from the
  // end of the file, 48 bytes of palette and 4,096 of font, which is why the settings carry the
  // length.
  const std::string bytes = std::string(
                                "\x04"
                                "1.4\0\0\0\0\x03\0\x01\0",
                                12) +
                            std::string(
                                "A\x1f\x01\x00\x03\x00"
                                "B\xce"
                                "C\x3d",
                                10) +
                            font + SixBitPalette(16);
  // The whole file in one chunk, then single bytes, as in the tables.
  for (const std::size_t chunk : {bytes.size(), std::size_t{1}}) {
    ArtInterpreter art(IceDraw(bytes));
    for (std::size_t at = 0; at < bytes.size(); at += chunk) art.Feed(bytes.substr(at, chunk));
    const ArtPicture& picture = art.Picture();
    EXPECT_TRUE(art.Full());
    EXPECT_EQ(picture.grid.Width(), 4);
    // The run of B ends with the first row; C starts the second, and its three missing cells stay
    // blank.
    EXPECT_EQ(GlyphRows(picture.grid, 4, 2), "ABBB\nC   \n");
    EXPECT_EQ(AttributeRows(picture.grid, 4, 1), "1F CE CE CE\n");
    EXPECT_EQ(picture.iceColours, IceColours::BrightBackground);
    EXPECT_EQ(picture.palette[2], SixBitColour(2, 61, 0));
    EXPECT_EQ(picture.font.bitmaps[1], 0x3c);
  }
}

// iCE Draw saves the rows of its whole page: the window's bottom ends the picture, and rows the
// cells do not reach are no part of it either.
TEST(ArtPictureTest, IceDrawHeightIsTheWindowsOrTheCells) {
  const struct {
    char bottom;  // y2
    int cells;    // of a run, two to a row
    int height;
  } cases[] = {{'\x01', 10, 2}, {'\x09', 4, 2}, {'\x00', 3, 1}, {'\x03', 0, 0}};
  for (const auto& test : cases) {
    const std::string bytes = std::string(
                                  "\x04"
                                  "1.4\0\0\0\0\x01\0",
                                  10) +
                              test.bottom + '\0' + std::string("\x01\0", 2) +
                              static_cast<char>(test.cells) + std::string("\0X\x1e", 3) +
                              std::string(4096, '\0') + SixBitPalette(16);
    ArtInterpreter art(IceDraw(bytes));
    art.Feed(bytes);
    const ArtPicture& picture = art.Picture();
    EXPECT_TRUE(art.Full());
    EXPECT_EQ(picture.grid.Height(), test.height) << int{test.bottom};
    EXPECT_EQ(GlyphRows(picture.grid, 2, test.height), Repeated("XX\n", test.height));
    EXPECT_FALSE(picture.grid.RowsCut());
    EXPECT_EQ(picture.palette[2], SixBitColour(2, 61, 0));  // found past the cells left out
  }
}

// Only the rows past the budget are lost: drawing that comes back up is still drawn.
TEST(ArtRowLimitTest, CursorJumpPastTheBudgetComesBack) {
  ArtInterpreter art(Ansi());
  // X falls below the rows the grid may hold and is lost, which marks the picture as cut. The move
  // back to row 1, column 5 is still obeyed, so Z joins the ABC already there.
  art.Feed("ABC\x1b[200000;1HX\x1b[1;5HZ");
  EXPECT_FALSE(art.Full());
  EXPECT_TRUE(art.Picture().grid.RowsCut());
  EXPECT_EQ(GlyphRows(art.Picture().grid, 5, 1), "ABC Z\n");
}

TEST(ArtPictureTest, FontNameChoosesTheCharacterSet) {
  // Where a name ends in a known code page number, that number decides; 999 is not known and falls
  // back to 437, as do an empty name and one without a number. Names that begin with Amiga give
  // Latin-1. Byte 9Bh is a cent sign in 437 and ø in both 850 and 865, so those two are told apart
  // by the set and not by the glyph. In Latin-1 it is a control code and shows as a blank.
  const struct {
    const char* font;
    CharacterSet set;
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {"", CharacterSet::CodePage437, 0x9B, U'\u00A2'},
      {"IBM VGA", CharacterSet::CodePage437, 0x9B, U'\u00A2'},
      {"IBM VGA 850", CharacterSet::CodePage850, 0x9B, U'\u00F8'},
      {"IBM EGA43 865", CharacterSet::CodePage865, 0x9B, U'\u00F8'},
      {"IBM VGA50 866", CharacterSet::CodePage866, 0x80, U'\u0410'},
      {"IBM VGA 999", CharacterSet::CodePage437, 0xDB, U'\u2588'},
      {"Amiga Topaz 1+", CharacterSet::Latin1, 0xE9, U'\u00E9'},
      {"Amiga MicroKnight", CharacterSet::Latin1, 0x9B, U' '},
  };
  for (const auto& test : cases) {
    ArtSettings settings = Ansi();
    settings.fontName = test.font;
    ArtInterpreter art(settings);
    // No byte has been fed: the set and the font's name follow from the settings alone.
    EXPECT_EQ(art.Picture().characterSet, test.set) << test.font;
    EXPECT_EQ(art.Picture().font.name, test.font);
    EXPECT_EQ(GlyphOf(test.set, test.byte), test.glyph) << test.font;
  }
  EXPECT_EQ(CharacterSetName(CharacterSet::Latin1), "ISO-8859-1");
  EXPECT_EQ(CharacterSetName(CharacterSet::CodePage866), "CP866");
}

TEST(ArtPictureTest, XBinWithoutItsHeaderShowsNothing) {
  std::string bytes = XBinBytes(1, 1, 16, 0, "A\x07");
  // Changes the last letter of the name, leaving the rest of the header and the cell as they
  // should be.
  bytes[3] = 'M';
  ArtInterpreter art(XBin());
  art.Feed(bytes);
  // Full tells the caller to stop feeding, which holds for a file that cannot be read as much as
  // for a finished one; the unreadable mark tells the two apart.
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(art.Picture().unreadable);
  EXPECT_EQ(art.Picture().grid.Height(), 0);
}

TEST(ArtPictureTest, NoTextModePictureIsFullAtOnce) {
  ArtInterpreter art({ArtFormat::NotTextMode, 80, IceColours::Blink});
  // Full before the first byte, so a caller that asks first need not read the file. Bytes fed all
  // the same are ignored, as the height of 0 shows.
  EXPECT_TRUE(art.Full());
  art.Feed("ABC");
  EXPECT_EQ(art.Picture().grid.Height(), 0);
}

// Each line ends in CR LF, the last one too, so the cursor is left at the start of the row after
// the text. The row limit tests depend on that.
std::string NumberedLines(int count) {
  std::string text;
  for (int line = 0; line < count; ++line) text += "L" + std::to_string(line) + "\r\n";
  return text;
}

TEST(ArtRowLimitTest, FirstScreenIsFullOnlyWhenSomethingLandsBelowIt) {
  // The second argument limits the rows kept. After 25 lines the cursor waits on the 26th row, but
  // nothing is written there, so nothing has been lost.
  ArtInterpreter exact(Ansi(), 25);
  exact.Feed(NumberedLines(25));
  EXPECT_FALSE(exact.Full());  // a picture of 25 rows ending in CR LF is whole
  EXPECT_FALSE(exact.Picture().grid.RowsCut());

  ArtInterpreter longer(Ansi(), 25);
  // Line L25 is the first to land below the 25 rows kept, and from there on the picture is closed.
  longer.Feed(NumberedLines(30) + "\x1b[1;1HX");
  EXPECT_TRUE(longer.Full());
  const ArtGrid& grid = longer.Picture().grid;
  EXPECT_TRUE(grid.RowsCut());
  EXPECT_EQ(grid.Height(), 25);
  // Once cut the picture is left as it was: the move back up is not obeyed.
  EXPECT_EQ(GlyphRows(grid, 3, 25).substr(0, 12), "L0 \nL1 \nL2 \n");
  // Each row is three characters and a line end, so the text from place 96 on is the last row
  // kept, L24, and the row below it, which reads as blank.
  EXPECT_EQ(GlyphRows(grid, 3, 26).substr(24 * 4), "L24\n   \n");
}

TEST(ArtRowLimitTest, HugeCursorPositionWaitsBelowTheRowsKept) {
  ArtInterpreter art(Ansi(), 25);
  // The position is far past both the limit and the width. Moving there costs nothing; a picture
  // may park its cursor there and still be whole.
  art.Feed("A\x1b[99999;99999H");
  EXPECT_FALSE(art.Full());
  // A character is what makes the rows count as cut. B has no row to go to, so the height stays at
  // the one row of A.
  art.Feed("B");
  EXPECT_TRUE(art.Full());
  EXPECT_EQ(art.Picture().grid.Height(), 1);
}

// The widest text pictures have the fewest rows: 32 MiB over 1,024 cells of 8 bytes and 9 bytes
// of bookkeeping per row. Cut by the budget, a text picture is read on, since it may come back up.
TEST(ArtRowLimitTest, GridStaysWithinItsBudget) {
  ArtInterpreter wide(Ansi(1024));
  // 20,000 rows are far more than fit, so the budget and not the text sets the height.
  wide.Feed(Repeated("X\r\n", 20000));
  const ArtGrid& grid = wide.Picture().grid;
  EXPECT_FALSE(wide.Full());
  EXPECT_TRUE(grid.RowsCut());
  // A row takes 1,024 x 8 + 9 = 8,201 bytes, and 33,554,432 / 8,201 is a little over 4,091.
  EXPECT_EQ(grid.RowLimit(), 4091);
  EXPECT_EQ(grid.Height(), 4091);
  EXPECT_LE(grid.AllocatedBytes(), kGridBudgetBytes);
  // The last row allowed must really hold its cell; a limit one too high would pass the height
  // check alone.
  EXPECT_EQ(grid.At(0, grid.RowLimit() - 1).Glyph(), 'X');
}

TEST(ArtRowLimitTest, WidestXBinStaysWithinItsBudget) {
  ArtInterpreter art(XBin());
  // 65,535 x 65,535 cells, every run 64 repeats of the same cell.
  art.Feed(XBinBytes(0xFFFF, 0xFFFF, 16, 0x04, Repeated("\xff\xdb\x1f", 300000)));
  const ArtGrid& grid = art.Picture().grid;
  // Unlike text, this format has no way to move back up, so once rows are cut the picture is
  // finished.
  EXPECT_TRUE(art.Full());
  EXPECT_TRUE(grid.RowsCut());
  EXPECT_EQ(grid.Width(), 0xFFFF);
  EXPECT_EQ(grid.Height(), grid.RowLimit());
  EXPECT_LE(grid.AllocatedBytes(), kGridBudgetBytes);
  // The last column of the last row kept, FFFEh counted from 0: the runs must cross the row ends
  // without leaving a gap, as 65,535 is no multiple of 64.
  EXPECT_EQ(grid.At(0xFFFE, grid.RowLimit() - 1).Glyph(), 0xDB);
}

TEST(ArtRowLimitTest, BinaryTextStopsAtItsRowLimit) {
  ArtInterpreter art(BinaryText(2), 2);
  // Four pairs fill two rows of two cells exactly.
  art.Feed(
      "A\x07"
      "B\x07"
      "C\x07"
      "D\x07");
  // Filling the limit is not passing it: these rows may be the whole file, and a caller must not
  // report them as cut.
  EXPECT_FALSE(art.Full());
  // The fifth pair would start a third row, so it closes the picture and is not drawn; the third
  // row read below is blank.
  art.Feed("E\x07");
  EXPECT_TRUE(art.Full());
  EXPECT_EQ(GlyphRows(art.Picture().grid, 2, 3), "AB\nCD\n  \n");
}

}  // namespace
}  // namespace kolvare
