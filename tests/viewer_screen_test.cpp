// The viewer on the scripted console: which part of a picture each key brings on screen, what the
// status line says, and the browser's screen given back cell for cell.
#include "app/viewer_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/browser.h"
#include "app/screen_layout.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"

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

std::string Status(const VideoMemory& video) {
  const std::string row = RowText(video, 24);
  return row.substr(0, row.find_last_not_of(' ') + 1);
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
  const std::string keys = " \x18\x19 PgUp PgDn Home End \x1B\x1A Esc";
  const auto status = [&keys](const std::string& text) {
    return text + std::string(80 - text.size() - keys.size() - 1, ' ') + keys;
  };
  const struct {
    char firstRowLetter;
    std::uint8_t firstCellAttribute;
    std::string status;
  } expected[] = {
      {'A', 0x10, status(" WIDE.ANS  ANSI  rows 1-23/60  cols 1-80/100")},
      {'B', 0x10, status(" WIDE.ANS  ANSI  rows 2-24/60  cols 1-80/100")},
      {'Y', 0x10, status(" WIDE.ANS  ANSI  rows 25-47/60  cols 1-80/100")},
      {'L', 0x10, status(" WIDE.ANS  ANSI  rows 38-60/60  cols 1-80/100")},
      {'L', 0x18, status(" WIDE.ANS  ANSI  rows 38-60/60  cols 9-88/100")},
      {'L', 0x16, status(" WIDE.ANS  ANSI  rows 38-60/60  cols 17-96/100")},
      {'O', 0x16, status(" WIDE.ANS  ANSI  rows 15-37/60  cols 17-96/100")},
      {'A', 0x10, status(" WIDE.ANS  ANSI  rows 1-23/60  cols 1-80/100")},
      {'A', 0x10, status(" WIDE.ANS  ANSI  rows 1-23/60  cols 1-80/100")},
  };
  for (std::size_t at = 0; at < screens.size(); ++at) {
    const VideoMemory& screen = screens[at];
    EXPECT_EQ(RowText(screen, 1), std::string(80, expected[at].firstRowLetter)) << at;
    EXPECT_EQ(screen.At(1, 1).attribute, expected[at].firstCellAttribute) << at;
    EXPECT_EQ(Status(screen), expected[at].status) << at;
    EXPECT_EQ(RowAttributes(screen, 24, 1, 2), "70 70");
    EXPECT_EQ(RowText(screen, 25), std::string(80, ' '));
    EXPECT_FALSE(screen.CursorVisible());
  }
  EXPECT_EQ(rig.video.cells, before.cells);
  EXPECT_EQ(rig.video.cursorRow, 2);
  EXPECT_EQ(rig.video.cursorShape, before.cursorShape);
}

TEST(Viewer, APictureShorterAndNarrowerThanTheScreenLeavesTheRestBlank) {
  ConsoleRig rig;
  rig.device.ThenType({Extended(scan_code::kDown)});
  rig.device.ThenType({Extended(scan_code::kRight)});
  rig.device.ThenType({Extended(scan_code::kF3)});
  ViewPicture(rig.console, ArtSettings{}, Letters(3, 2), "SMALL.ANS");
  for (const VideoMemory& screen : rig.device.screensAtWait) {
    EXPECT_EQ("\n" + ScreenRows(screen, 1, 4), "\nAAA\nBBB\n\n\n");
    EXPECT_EQ(Status(screen), " SMALL.ANS  ANSI  rows 1-2/2" + std::string(26, ' ') +
                                  "\x18\x19 PgUp PgDn Home End Esc");
  }
}

TEST(Viewer, SaysWhatItCannotShowAndWhatItLeftOut) {
  ConsoleRig rig;
  rig.device.ThenType({key::kEsc});
  ViewPicture(rig.console, ArtSettings{ArtFormat::NotTextMode}, ArtPicture{ArtGrid(80, 25)},
              "a_name_longer_than_sixteen.rip");
  EXPECT_EQ(ScreenRows(rig.device.screensAtWait[0], 1, 23), std::string(23, '\n'));
  EXPECT_EQ(Status(rig.device.screensAtWait[0]),
            " a_name_longer...  not a text-mode picture: nothing to show   Esc back");

  ConsoleRig ice;
  ice.device.ThenType({key::kEsc});
  ArtPicture picture = Letters(80, 30);
  picture.iceColours = IceColours::BrightBackground;
  picture.ownPalette = true;
  ViewPicture(ice.console, ArtSettings{ArtFormat::XBin}, picture, "OWN.XB");
  EXPECT_EQ(Status(ice.device.screensAtWait[0]),
            " OWN.XB  XBin iCE  rows 1-23/30  own palette off" + std::string(5, ' ') +
                " \x18\x19 PgUp PgDn Home End Esc");
  EXPECT_EQ(ice.device.screensAtWait[0].blinkBit, BlinkBit::BrightensBackground);
  EXPECT_EQ(ice.video.blinkBit, BlinkBit::Blinks);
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
    EXPECT_EQ(ScreenRows(screens[viewing], 1, 3), "HELLO\n\n\n");
    EXPECT_EQ(RowAttributes(screens[viewing], 1, 1, 2), "0E 0E");
    EXPECT_EQ(Status(screens[viewing]).substr(0, 26), " A.ANS  ANSI iCE  rows 1-1");
  }
  EXPECT_EQ(screens[3].cells, screens[0].cells);
  EXPECT_EQ(screens[3].cursorRow, screens[0].cursorRow);
  EXPECT_EQ(screens[3].cursorShape, screens[0].cursorShape);
  EXPECT_EQ(CellsText(screens[4], 6, 15, 44), "B.ANS       ...Sauce Not Found");
  EXPECT_EQ(screens[5].cells, screens[4].cells);
}

}  // namespace
}  // namespace kolvare::testing
