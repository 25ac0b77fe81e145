// The viewer on the scripted console: which part of a picture each key brings on screen, what the
// status line says, and the browser's screen given back cell for cell.
#include "app/screens/viewer_screen.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cstdio>

#include "app/browser/browser.h"
#include "app/browser/record_panel.h"
#include "app/shared/screen_layout.h"
#include "platform/text/utf8.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/traced_child.h"

namespace kolvare::testing {
namespace {

KeyWord Extended(std::uint8_t scanCode) {
  return MakeKeyWord(scanCode, 0);
}

// Row r of the picture shows the letter 'A' + r % 26 in every column, its column's last digit in
// the attribute's foreground so a sideways step shows.
ArtPicture Letters(int width, int height) {
  ArtPicture picture{ArtGrid(width, kRowsWithinBudget)};
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      picture.grid.Put(column, row,
                       ArtCell::OfAttribute(static_cast<std::uint8_t>('A' + row % 26),
                                            static_cast<std::uint8_t>(0x10 | (column % 10))));
  return picture;
}

// A row of the picture layer as UTF-8 text without trailing spaces.
std::string LayerRow(const VideoMemory& video, int row) {
  std::string text;
  for (int column = 1; column <= video.picture.columns; ++column)
    AppendUtf8(text, video.picture.At(column, row).glyph);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Status(const VideoMemory& video) {
  return LayerRow(video, video.picture.rows);
}

std::size_t GlyphCount(const std::string& text) {
  std::size_t length = 0;
  for (std::string_view rest = text; !rest.empty(); ++length)
    rest.remove_prefix(std::max<std::size_t>(DecodeUtf8(rest).length, 1));
  return length;
}

// The status line at full width: a description, spaces, then the keys at the right end.
std::string StatusOf(const std::string& description, const std::string& keys, int width = 80) {
  const std::string line =
      description + std::string(width - GlyphCount(description) - GlyphCount(keys), ' ') + keys;
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(Viewer, KeysMoveThePictureAndTheStatusLineFollows) {
  ConsoleRig rig;
  rig.console.MoveCursor(1, 1);
  rig.console.WriteText("the browser's screen");
  rig.console.MoveCursor(1, 2);
  const VideoMemory before = rig.video;
  for (const KeyWord key :
       {Extended(scan_code::kDown), Extended(scan_code::kPageDown), Extended(scan_code::kEnd),
        Extended(scan_code::kRight), Extended(scan_code::kRight), Extended(scan_code::kPageUp),
        Extended(scan_code::kHome), Extended(scan_code::kUp), key::kEsc})
    rig.device.ThenType({key});
  ViewPicture(rig.console, ArtSettings{}, Letters(100, 60), "WIDE.ANS");

  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 9u);
  // The row is full at two digits more: the words give way then, never a figure.
  const std::string keys = " ↑↓ PgUp/Dn Home/End ←→ S Esc";
  const std::string fewerKeys = " ↑↓ ←→ S Esc ";
  const struct {
    char firstRowLetter;
    int firstForeground;
    std::string status;
  } expected[] = {
      {'A', 0, StatusOf(" WIDE.ANS  ANSI  CP437  rows 1-24/60  cols 1-80/100", keys)},
      {'B', 0, StatusOf(" WIDE.ANS  ANSI  CP437  rows 2-25/60  cols 1-80/100", keys)},
      {'Z', 0, StatusOf(" WIDE.ANS  ANSI  CP437  r 26-49/60  c 1-80/100", fewerKeys)},
      {'K', 0, StatusOf(" WIDE.ANS  ANSI  CP437  r 37-60/60  c 1-80/100", fewerKeys)},
      {'K', 8, StatusOf(" WIDE.ANS  ANSI  CP437  r 37-60/60  c 9-88/100", fewerKeys)},
      {'K', 6, StatusOf(" WIDE.ANS  ANSI  CP437  r 37-60/60  c 17-96/100", fewerKeys)},
      {'M', 6, StatusOf(" WIDE.ANS  ANSI  CP437  r 13-36/60  c 17-96/100", fewerKeys)},
      {'A', 0, StatusOf(" WIDE.ANS  ANSI  CP437  rows 1-24/60  cols 1-80/100", keys)},
      {'A', 0, StatusOf(" WIDE.ANS  ANSI  CP437  rows 1-24/60  cols 1-80/100", keys)},
  };
  for (std::size_t at = 0; at < screens.size(); ++at) {
    const VideoMemory& screen = screens[at];
    ASSERT_TRUE(screen.picture.shown);
    EXPECT_EQ(screen.picture.columns, 80);
    EXPECT_EQ(screen.picture.rows, 25);
    EXPECT_EQ(LayerRow(screen, 1), std::string(80, expected[at].firstRowLetter)) << at;
    EXPECT_EQ(LayerRow(screen, 24).size(), 80u) << at;  // the picture reaches row 24
    EXPECT_EQ(screen.picture.At(1, 1).foreground,
              ScreenColour::Indexed(expected[at].firstForeground))
        << at;
    EXPECT_EQ(screen.picture.At(1, 1).background, ScreenColour::Indexed(1));
    EXPECT_EQ(Status(screen), expected[at].status) << at;
    EXPECT_EQ(screen.picture.At(1, 25).background, ScreenColour::Indexed(7));
    EXPECT_FALSE(screen.CursorVisible());
  }
  EXPECT_FALSE(rig.video.picture.shown);
  EXPECT_EQ(rig.video.cells, before.cells);
  EXPECT_EQ(rig.video.cursorRow, 2);
  EXPECT_EQ(rig.video.cursorShape, before.cursorShape);
}

// A 132-column piece in a 132-column terminal needs no sideways steps; a smaller terminal later
// shows less of it, from the same top row.
TEST(Viewer, UsesTheWholeTerminalAndFollowsItsSize) {
  ConsoleRig rig;
  rig.device.size = {132, 40};
  rig.device.ThenType({Extended(scan_code::kDown)});
  rig.device.ThenType({Extended(scan_code::kRight)}, [&rig] {
    rig.device.size = {80, 24};
    rig.video.picture.redraw(80, 24);
  });
  rig.device.ThenType({key::kEsc});
  ViewPicture(rig.console, ArtSettings{}, Letters(132, 60), "WIDE.ANS");
  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0].picture.columns, 132);
  EXPECT_EQ(LayerRow(screens[0], 1), std::string(132, 'A'));
  EXPECT_EQ(LayerRow(screens[0], 39), std::string(132, 'M'));
  EXPECT_EQ(Status(screens[0]), StatusOf(" WIDE.ANS  ANSI  CP437  rows 1-39 of 60",
                                         " ↑↓ PgUp PgDn Home End S hide Esc ", 132));
  EXPECT_EQ(LayerRow(screens[1], 1), std::string(132, 'B'));
  EXPECT_EQ(screens[2].picture.rows, 24);
  EXPECT_EQ(LayerRow(screens[2], 1), std::string(80, 'B'));
  EXPECT_EQ(LayerRow(screens[2], 23), std::string(80, 'X'));
  EXPECT_EQ(Status(screens[2]), StatusOf(" WIDE.ANS  ANSI  CP437  rows 2-24/60  cols 9-88/132",
                                         " ↑↓ PgUp/Dn Home/End ←→ S Esc"));
}

TEST(Viewer, APictureShorterAndNarrowerThanTheScreenLeavesTheRestBlank) {
  ConsoleRig rig;
  rig.device.ThenType({Extended(scan_code::kDown)});
  rig.device.ThenType({Extended(scan_code::kRight)});
  rig.device.ThenType({Extended(scan_code::kF3)});
  ViewPicture(rig.console, ArtSettings{}, Letters(3, 2), "SMALL.ANS");
  for (const VideoMemory& screen : rig.device.screensAtWait) {
    EXPECT_EQ(LayerRow(screen, 1) + "|" + LayerRow(screen, 2) + "|" + LayerRow(screen, 3),
              "AAA|BBB|");
    EXPECT_EQ(screen.picture.At(4, 1), PictureCell{});
    EXPECT_EQ(Status(screen), StatusOf(" SMALL.ANS  ANSI  CP437  rows 1-2 of 2",
                                       " ↑↓ PgUp PgDn Home End S hide Esc "));
  }
}

// Colours of the file's own palette and 24-bit ones are shown as 24-bit colours, glyphs in the
// picture's character set; the status names the set and the font.
TEST(Viewer, ShowsThePicturesOwnColoursAndCharacterSet) {
  ConsoleRig rig;
  rig.device.ThenType({key::kEsc});
  ArtPicture picture{ArtGrid(80, 25)};
  picture.characterSet = CharacterSet::Latin1;
  picture.font.name = "Amiga Topaz 1+";
  picture.ownPalette = true;
  picture.palette[1] = {1, 2, 3};
  picture.iceColours = IceColours::BrightBackground;
  picture.grid.Put(0, 0, ArtCell::OfAttribute(0xE9, 0x9F));
  picture.grid.Put(1, 0, ArtCell(0xDB, ArtColour::OfRgb({9, 8, 7}), ArtColour::Indexed(0), true));
  ViewPicture(rig.console, ArtSettings{ArtFormat::Ansi}, picture, "AMIGA.ANS");
  const VideoMemory& screen = rig.device.screensAtWait.at(0);
  EXPECT_EQ(LayerRow(screen, 1), "éÛ");
  EXPECT_EQ(screen.picture.At(1, 1).background, ScreenColour::OfRgb(picture.palette[9]));
  EXPECT_EQ(screen.picture.At(1, 1).foreground, ScreenColour::OfRgb(picture.palette[15]));
  EXPECT_FALSE(screen.picture.At(1, 1).blink);
  EXPECT_EQ(screen.picture.At(2, 1).foreground, ScreenColour::OfRgb({9, 8, 7}));
  EXPECT_EQ(
      Status(screen),
      StatusOf(" AMIGA.ANS  ANSI iCE  ISO-8859-1 Amiga Topaz 1+  r 1-1/1  own pal", " ↑↓ S Esc "));
}

// Every cell shows its own colours, however many combinations share a screen and in whatever order
// they come: all 256 attributes several times over, 24-bit colours among them, in the standard
// palette and in the picture's own with iCE colours.
TEST(Viewer, EachCellShowsItsOwnColours) {
  struct Case {
    bool ownPalette;
    IceColours ice;
  };
  for (const Case test :
       {Case{false, IceColours::Blink}, Case{true, IceColours::BrightBackground}}) {
    ArtPicture picture{ArtGrid(80, kRowsWithinBudget)};
    picture.iceColours = test.ice;
    picture.ownPalette = test.ownPalette;
    for (int colour = 0; colour < 16; ++colour)
      picture.palette[colour] = {static_cast<std::uint8_t>(colour), 1, 2};
    const auto shown = [&](int index) {
      return test.ownPalette ? ScreenColour::OfRgb(picture.palette[index])
                             : ScreenColour::Indexed(index);
    };
    std::vector<PictureCell> expected;
    for (int cell = 0; cell < 80 * 24; ++cell) {
      const auto glyph = static_cast<std::uint8_t>('a' + cell % 26);
      if (cell % 7 == 3) {
        const Rgb rgb{static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(cell >> 8), 9};
        picture.grid.Put(
            cell % 80, cell / 80,
            ArtCell(glyph, ArtColour::OfRgb(rgb), ArtColour::Indexed(cell % 8), false));
        expected.push_back({glyph, ScreenColour::OfRgb(rgb), shown(cell % 8), false});
        continue;
      }
      const int attribute = cell * 37 % 256;
      picture.grid.Put(cell % 80, cell / 80,
                       ArtCell::OfAttribute(glyph, static_cast<std::uint8_t>(attribute)));
      const bool blinks = attribute >= 0x80;
      const bool bright = blinks && test.ice == IceColours::BrightBackground;
      expected.push_back({glyph, shown(attribute & 0x0F),
                          shown((attribute >> 4 & 7) | (bright ? 8 : 0)), blinks && !bright});
    }
    PictureScreen screen;
    screen.Resize(80, 25);
    DrawFirstScreen(screen, ArtSettings{}, picture, "COLOURS.ANS", true);
    for (int cell = 0; cell < 80 * 24; ++cell)
      ASSERT_EQ(screen.At(cell % 80 + 1, cell / 80 + 1), expected[static_cast<std::size_t>(cell)])
          << "cell " << cell << (test.ownPalette ? " in its own palette" : "");
  }
}

// At 80 columns the longest of descriptions shortens its words and then the name, never a figure.
// In text, I shows bit 7 as a bright background or as blinking, for the view only; F, 9 and A
// say that they act on pixels.
TEST(Viewer, ViewKeysInTextToggleICEAndSayTheRestActOnPixels) {
  ConsoleRig rig;
  ArtPicture picture{ArtGrid(80, kRowsWithinBudget)};
  picture.grid.Put(0, 0, ArtCell::OfAttribute('B', 0x9E));  // blinking yellow on blue
  for (const char* key : {"i", "9", "I"}) rig.device.ThenType({Keys(key).front()});
  rig.device.ThenType({key::kEsc});
  ViewPicture(rig.console, ArtSettings{}, picture, "BLINK.ANS");
  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  const std::vector<std::pair<int, bool>> shown = {{1, true}, {9, false}, {9, false}, {1, true}};
  for (std::size_t index = 0; index < shown.size(); ++index) {
    const PictureCell& cell = screens[index].picture.At(1, 1);
    EXPECT_EQ(cell.background, ScreenColour::Indexed(shown[index].first)) << index;
    EXPECT_EQ(cell.blink, shown[index].second) << index;
  }
  EXPECT_EQ(Status(screens[0]).find(" iCE"), std::string::npos);
  EXPECT_NE(Status(screens[1]).find("ANSI iCE  CP437"), std::string::npos) << Status(screens[1]);
  EXPECT_EQ(Status(screens[2]),
            " BLINK.ANS  F, 9 and A act on pixels; this terminal shows none   Esc back");
  EXPECT_EQ(Status(screens[3]).find(" iCE"), std::string::npos);
}

TEST(Viewer, StatusLineAt80ColumnsKeepsItsFigures) {
  ConsoleRig rig;
  rig.device.ThenType({Extended(scan_code::kEnd)});
  rig.device.ThenType({key::kEsc});
  ArtPicture picture = Letters(1000, 4000);
  picture.iceColours = IceColours::BrightBackground;
  picture.font.name = "IBM VGA50 866";
  picture.characterSet = CharacterSet::CodePage866;
  ViewPicture(rig.console, ArtSettings{ArtFormat::TundraDraw}, picture,
              "A_LONG_NAME_OF_A_FILE.TND");
  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  EXPECT_EQ(Status(screens[0]),
            StatusOf(" A_LONG_NAME_OF...  TundraDraw iCE  CP866  r 1-24/4000  c 1-80/1000",
                     " ↑↓ ←→ S Esc "));
  EXPECT_EQ(Status(screens[1]),
            StatusOf(" A_LONG_NA...  TundraDraw iCE  CP866  r 3977-4000/4000  c 1-80/1000",
                     " ↑↓ ←→ S Esc "));
}

// The first screen is shown before the rest is read, saying the count is not known yet.
TEST(Viewer, FirstScreenBeforeTheRest) {
  ConsoleRig rig;
  rig.device.ThenType({key::kEsc});
  const ArtPicture picture = Letters(80, 100);
  std::vector<int> asked;
  ViewPicture(rig.console, ArtSettings{}, picture, "TALL.ANS", [&asked](int rows) {
    asked.push_back(rows);
    return asked.size() < 4;
  });
  ASSERT_EQ(rig.device.screensPresented.size(), 1u);
  EXPECT_EQ(
      Status(rig.device.screensPresented[0]),
      StatusOf(" TALL.ANS  ANSI  CP437  rows 1-24 of ...", " ↑↓ PgUp PgDn Home End S hide Esc "));
  EXPECT_EQ(asked.at(0), 25);  // the first screen's rows and one more
  EXPECT_EQ(asked.at(1), 0);   // then a block at a time
  EXPECT_EQ(
      Status(rig.device.screensAtWait.at(0)),
      StatusOf(" TALL.ANS  ANSI  CP437  rows 1-24 of 100", " ↑↓ PgUp PgDn Home End S hide Esc "));
}

TEST(Viewer, SaysWhatItCannotShowAndWhatItLeftOut) {
  ConsoleRig rig;
  rig.device.ThenType({key::kEsc});
  ArtSettings rip{ArtFormat::NotTextMode};
  rip.notText = "RIPscrip";
  ViewPicture(rig.console, rip, ArtPicture{ArtGrid(80, 25)}, "a_name_longer_than_sixteen.rip");
  const VideoMemory& screen = rig.device.screensAtWait[0];
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(LayerRow(screen, row), "");
  EXPECT_EQ(Status(screen),
            " a_name_longer_than_sixteen.rip  RIPscrip, not a text-mode picture   Esc back");
}

// S gives the status line's row to the picture, so a piece of 25 rows shows whole on 80x25 and
// does not scroll; S again brings the line back, with a long name whole where the row has room.
TEST(Viewer, SHidesAndShowsTheStatusLine) {
  ConsoleRig rig;
  rig.device.ThenType(Keys("S"));
  rig.device.ThenType({Extended(scan_code::kDown)});
  rig.device.ThenType(Keys("s"));
  rig.device.ThenType({key::kEsc});
  ViewPicture(rig.console, ArtSettings{}, Letters(80, 25), "A_NAME_OF_TWENTY_SIX_CH.ANS");
  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  const std::string status =
      StatusOf(" A_NAME_OF_TWENTY_SIX_CH.ANS  ANSI  CP437  r 1-24/25", " ↑↓ S Esc ");
  const std::string lastRows[] = {status, std::string(80, 'Y'), std::string(80, 'Y'), status};
  for (std::size_t at = 0; at < screens.size(); ++at) {
    EXPECT_EQ(LayerRow(screens[at], 1), std::string(80, 'A')) << at;
    EXPECT_EQ(LayerRow(screens[at], 24), std::string(80, 'X')) << at;
    EXPECT_EQ(LayerRow(screens[at], 25), lastRows[at]) << at;
  }
}

// The status and cells of the first screen F3 shows for `bytes` as file `name`.
VideoMemory FirstScreen(const std::string& name, const std::string& bytes) {
  SessionRig s;
  s.AddFile(name, bytes);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.ThenType({key::kEsc});
  ViewEntry(s.session);
  return s.rig.device.screensAtWait.at(0);
}

// F3 chooses the format as --print does: a binary format under the ASCII type shows as itself.
TEST(Viewer, F3ShowsABinaryFormatUnderTheAsciiTypeAsItself) {
  RecordFields ascii;
  ascii.fileType = 0;
  for (const NamedBytes& picture : TwoCellPictures()) {
    const VideoMemory screen = FirstScreen("F.ANS", picture.bytes + "\x1a" + RecordBytes(ascii));
    EXPECT_EQ(LayerRow(screen, 1), "AB") << picture.name;
    EXPECT_EQ(screen.picture.At(1, 1).foreground, ScreenColour::OfRgb({255, 255, 255}));
    EXPECT_EQ(screen.picture.At(1, 1).background, ScreenColour::OfRgb({0, 0, 170}));
    EXPECT_EQ(screen.picture.At(2, 1).background, ScreenColour::OfRgb({0, 170, 0}));
    EXPECT_TRUE(Status(screen).starts_with(" F.ANS  " + picture.name + " ")) << Status(screen);
  }
}

TEST(Viewer, F3NamesWhatIsNoTextPicture) {
  for (const NamedBytes& file : NotTextFiles()) {
    const std::string name = file.name == "RIPscrip" ? "DOOR.RIP" : "NOISE.ANS";
    const VideoMemory screen = FirstScreen(name, file.bytes);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(LayerRow(screen, row), "") << name;
    EXPECT_EQ(Status(screen),
              " " + name + "  " + file.name + ", not a text-mode picture   Esc back");
  }
}

// F3 from the browser shows the file's picture and gives the browser's screen back cell for cell;
// a file that cannot be opened leaves the screen as it was.
TEST(Viewer, F3InTheBrowserShowsThePictureAndComesBack) {
  SessionRig s;
  RecordFields fields;
  fields.comments = 2;
  fields.dataType = 1;
  fields.fileType = 1;
  s.AddFile("A.ANS",
            "\x1b[1;33mHELLO\x1a" + CommentBlockBytes(NumberedLines(2)) + RecordBytes(fields));
  s.AddFile("B.ANS", "gone");
  ShowLogo(s.rig.console);
  s.rig.device.ThenType({Extended(scan_code::kF3)});
  s.rig.device.ThenType({Extended(scan_code::kDown)});
  s.rig.device.ThenType({key::kEsc});
  s.rig.device.ThenType({Extended(scan_code::kDown)});
  s.rig.device.ThenType({Extended(scan_code::kF3)});
  s.rig.device.ThenType({key::kEsc});
  std::remove(s.Path("B.ANS").c_str());
  Browse(s.session);

  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_EQ(CellsText(screens[0], 6, 15, 44), "A.ANS       ...Sauce Found    ");
  for (const int viewing : {1, 2}) {
    EXPECT_EQ(LayerRow(screens[viewing], 1) + "|" + LayerRow(screens[viewing], 2), "HELLO|");
    EXPECT_EQ(screens[viewing].picture.At(1, 1).foreground, ScreenColour::Indexed(0x0E));
    EXPECT_EQ(Status(screens[viewing]).substr(0, 33), " A.ANS  ANSI iCE  CP437  rows 1-1");
  }
  EXPECT_EQ(screens[3].cells, screens[0].cells);
  EXPECT_EQ(screens[3].cursorRow, screens[0].cursorRow);
  EXPECT_EQ(screens[3].cursorShape, screens[0].cursorShape);
  EXPECT_EQ(CellsText(screens[4], 6, 15, 44), "B.ANS       ...Sauce Not Found");
  EXPECT_EQ(screens[5].cells, screens[4].cells);
}

// Rows of letters, "A" to "Z" and round again, each in a colour: `rows` rows of ANSI.
std::string LetterRows(int rows) {
  std::string art;
  for (int row = 0; row < rows; ++row)
    art += "\x1b[1;3" + std::to_string(row % 8) + "m" + std::string(78, 'A' + row % 26) + "\r\n";
  return art;
}

std::string WithRecord(const std::string& art) {
  RecordFields fields;
  fields.fileSize = static_cast<std::uint32_t>(art.size());
  return art + "\x1a" + RecordBytes(fields);
}

// F3 is pressed on the file the browser's display has just read: the display's read of the tail
// is the only one, F3 reads the picture from its start and never the end of the file again.
TEST(Viewer, F3FindsTheTrailerInTheTailTheDisplayRead) {
  SessionRig s;
  const std::string bytes = WithRecord(LetterRows(600));
  s.AddFile("LONG.ANS", bytes);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.TypeAhead({key::kEsc});
  struct Read {
    std::uint64_t count, position;
  };
  std::vector<Read> reads;
  const TracedResult run = RunTraced(
      [&] {
        ShowEntry(s.session, *s.session.entries.current);
        ViewEntry(s.session);
      },
      [&](const SystemCallStop& stop) {
        if (stop.entering && stop.number == SYS_pread64)
          reads.push_back({stop.arguments[2], stop.arguments[3]});
        return AtStop::Continue;
      });
  if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
  ASSERT_EQ(run.exitCode, 0);
  const std::uint64_t tailStart = bytes.size() - kPlainTailBytes;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> tailReads;
  for (const Read& read : reads)
    if (read.position + read.count > tailStart) tailReads.push_back({read.position, read.count});
  EXPECT_EQ(tailReads,
            (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{tailStart, kPlainTailBytes}}));
  EXPECT_GE(reads.size(), 2u);  // the picture's own first block
}

// A file changed between the display and F3 is read anew: F3 shows it as it is now.
TEST(Viewer, F3ReadsAFileChangedSinceTheDisplayAnew) {
  SessionRig s;
  s.AddFile("LONG.ANS", WithRecord(LetterRows(30)));
  s.session.entries.current = s.session.entries.head;
  ShowEntry(s.session, *s.session.entries.current);
  WriteWholeFile(s.Path("LONG.ANS"), WithRecord(LetterRows(60)));
  s.rig.device.ThenType({key::kEsc});
  ViewEntry(s.session);
  ASSERT_EQ(s.rig.device.screensAtWait.size(), 1u);
  const std::string shown = " LONG.ANS  ANSI iCE  CP437  rows 1-24 of 60 ";
  EXPECT_EQ(Status(s.rig.device.screensAtWait[0]).substr(0, shown.size()), shown);
}

// B stops the blinking of blinking cells and starts it again; their visible phase stays.
TEST(Viewer, BStopsAndStartsTheBlinking) {
  ConsoleRig rig;
  ArtPicture picture = Letters(80, 3);
  picture.grid.Put(4, 1, ArtCell::OfAttribute('X', 0x9E));  // blinking yellow on blue
  for (const KeyWord key : {MakeKeyWord(0, 'b'), MakeKeyWord(0, 'B'), key::kEsc})
    rig.device.ThenType({key});
  ViewPicture(rig.console, ArtSettings{}, picture, "BLINK.ANS");

  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  for (std::size_t shown = 0; shown < screens.size(); ++shown) {
    const PictureCell& cell = screens[shown].picture.At(5, 2);
    EXPECT_EQ(cell.glyph, U'X');
    EXPECT_EQ(cell.blink, shown != 1) << shown;
    EXPECT_FALSE(screens[shown].picture.At(4, 2).blink);
  }
}

}  // namespace
}  // namespace kolvare::testing
