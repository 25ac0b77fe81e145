// The program frame in-process: the logo on rows 1-13, the box area cleared in the current
// attribute, the final screen with a visible cursor on row 14, and Main's four steps.
#include "app/shared/screen_layout.h"

#include <gtest/gtest.h>

#include "app/main_program.h"
#include "assets/logo_image.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

struct FrameRig {
  explicit FrameRig(std::vector<std::string> arguments = {}) : commandLine(std::move(arguments)) {}

  ConsoleRig rig;
  FileSystem files{rig.stopper};
  Heap heap;
  SystemClock clock;
  CommandLine commandLine;
  Session session{rig.console, files, heap, clock, commandLine};
};

bool IsLogoCell(const VideoMemory& video, int column, int row) {
  const std::size_t at = ((row - 1) * 80 + (column - 1)) * 2;
  return video.At(column, row) == Cell{LogoImage[at], LogoImage[at + 1]};
}

// The cells the program writes into after the logo, by the screen map.
bool WrittenLater(int column, int row) {
  if ((row == 5 || row == 6) && column >= 15 && column <= 44) return true;
  if (row == 7 && column >= 15 && column <= 79) return true;
  if (row == 8 && column >= 11 && column <= 45) return true;
  if ((row == 9 || row == 10) && column >= 11 && column <= 30) return true;
  return (row == 12 || row == 13) && column == 79;
}

void ExpectLogoKept(const VideoMemory& video) {
  for (int row = 1; row <= kLogoRows; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (WrittenLater(column, row)) continue;
      ASSERT_TRUE(IsLogoCell(video, column, row)) << column << "," << row;
    }
  }
}

void ExpectBoxAreaBlank(const VideoMemory& video, std::uint8_t attribute) {
  for (int row = 14; row <= 24; ++row) {
    EXPECT_EQ(RowText(video, row).substr(0, 79), std::string(79, ' ')) << "row " << row;
    for (int column = 1; column <= 79; ++column)
      ASSERT_EQ(video.At(column, row).attribute, attribute) << column << "," << row;
  }
  EXPECT_EQ(video.At(79, 12), (Cell{' ', attribute}));
  EXPECT_EQ(video.At(79, 13), (Cell{' ', attribute}));
}

TEST(ShowLogo, DrawsTheLogoOnRowsOneToThirteenWithTheCursorHidden) {
  FrameRig frame;
  frame.rig.console.SetBackground(1);
  frame.rig.console.MoveCursor(1, 20);
  frame.rig.console.WriteText("left over");
  ShowLogo(frame.rig.console);
  const VideoMemory& video = frame.rig.video;
  for (int row = 1; row <= kLogoRows; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_TRUE(IsLogoCell(video, column, row)) << column << "," << row;
  for (int row = 14; row <= 25; ++row) {
    EXPECT_EQ(RowText(video, row), std::string(80, ' '));
    EXPECT_EQ(video.At(1, row).attribute, 0x07);
  }
  EXPECT_FALSE(video.CursorVisible());
  EXPECT_EQ(frame.rig.console.CurrentAttribute(), kNormalAttribute);
}

TEST(ClearBox, BlanksTheBoxAreaAndCornersInTheCurrentAttributeOnly) {
  FrameRig frame;
  Console& console = frame.rig.console;
  std::fill(frame.rig.video.cells.begin(), frame.rig.video.cells.end(), Cell{'#', 0x4E});
  console.SetForeground(7);
  console.SetBackground(1);
  ClearBox(frame.rig.console);
  const VideoMemory& video = frame.rig.video;
  ExpectBoxAreaBlank(video, 0x17);
  for (int row = 12; row <= 24; ++row) EXPECT_EQ(video.At(80, row), (Cell{'#', 0x4E})) << row;
  EXPECT_EQ(RowText(video, 25), std::string(80, '#'));
  EXPECT_EQ(CellsText(video, 12, 1, 78), std::string(78, '#'));
  EXPECT_EQ(CellsText(video, 13, 1, 78), std::string(78, '#'));
}

TEST(FinishScreen, LeavesAVisibleCursorAtColumnOneOfRowFourteen) {
  FrameRig frame;
  ShowLogo(frame.rig.console);
  frame.rig.console.MoveCursor(1, 14);
  for (int line = 0; line < 11; ++line) frame.rig.console.WriteText("| a comment line\r\n");
  FinishScreen(frame.rig.console);
  const VideoMemory& video = frame.rig.video;
  ExpectBoxAreaBlank(video, 0x07);
  EXPECT_TRUE(video.CursorVisible());
  EXPECT_EQ(video.cursorColumn, 1);
  EXPECT_EQ(video.cursorRow, 14);
}

TEST(Main, WithoutFilesSkipsTheBrowserAndKeepsTheLogo) {
  TempDir directory;
  FrameRig frame({directory.Path().string() + "/"});
  Main(frame.session);  // a browser waiting for keys would run out of script and throw
  const VideoMemory& video = frame.rig.video;
  ExpectLogoKept(video);
  EXPECT_NE(CellsText(video, 5, 15, 44).find('0'), std::string::npos);  // the count line
  ExpectBoxAreaBlank(video, 0x07);
  EXPECT_EQ(RowText(video, 25), std::string(80, ' '));
  EXPECT_TRUE(video.CursorVisible());
  EXPECT_EQ(video.cursorColumn, 1);
  EXPECT_EQ(video.cursorRow, 14);
  EXPECT_TRUE(frame.rig.device.screensAtWait.empty());
}

TEST(Main, WithAFileBrowsesUntilEscThenFinishes) {
  TempDir directory;
  WriteWholeFile(directory / "ART.ANS", "plain text, no trailer");
  FrameRig frame({directory.Path().string() + "/"});
  frame.rig.device.ThenType({key::kEsc});
  Main(frame.session);
  const VideoMemory& video = frame.rig.video;
  ASSERT_EQ(frame.rig.device.screensAtWait.size(), 1u);
  const VideoMemory& browsing = frame.rig.device.screensAtWait[0];
  EXPECT_EQ(CellsText(browsing, 6, 15, 21), "ART.ANS");
  EXPECT_EQ(browsing.At(15, 6).attribute, 0x70);
  EXPECT_FALSE(browsing.CursorVisible());
  ExpectLogoKept(video);
  ExpectBoxAreaBlank(video, 0x07);
  EXPECT_TRUE(video.CursorVisible());
  EXPECT_EQ(video.cursorColumn, 1);
  EXPECT_EQ(video.cursorRow, 14);
}

}  // namespace
}  // namespace kolvare::testing
