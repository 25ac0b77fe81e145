// The viewer in the built program on a real terminal (tmux): F3, scrolling and back to the very
// same browser screen; a sparse 1 GiB file shown at once; Ctrl-C in the viewer ends the program
// as it does in the browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

TmuxOptions In(const TempDir& directory) {
  TmuxOptions options;
  options.directory = directory.Path().string();
  return options;
}

std::string TallPicture(int rows) {
  std::string bytes;
  for (int row = 1; row <= rows; ++row)
    bytes += "\x1b[1;3" + std::to_string(row % 8) + "mline " + std::to_string(row) + "\r\n";
  return bytes;
}

TEST(ViewerSession, F3ScrollsThePictureAndEscGivesTheBrowserBack) {
  TempDir art;
  WriteWholeFile(art / "TALL.ANS", TallPicture(60));
  WriteWholeFile(art / "ZZ.TXT", "other");
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), In(art));
  ASSERT_TRUE(pane.WaitForText("TALL.ANS    ...Sauce Not Found"));
  const std::vector<std::string> browser = pane.Screen();
  const std::string browserColours = pane.ScreenWithColours();

  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText("rows 1-24 of 60"));
  EXPECT_EQ(pane.Row(1), "line 1");
  EXPECT_EQ(pane.Row(24), "line 24");
  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("rows 2-25 of 60"));
  EXPECT_EQ(pane.Row(1), "line 2");
  pane.SendKeys({"End"});
  ASSERT_TRUE(pane.WaitForText("rows 37-60 of 60"));
  EXPECT_EQ(pane.Row(24), "line 60");
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(PollUntil([&] { return pane.Screen() == browser; }));
  EXPECT_EQ(pane.ScreenWithColours(), browserColours);

  pane.SendKeys({"Down", "F3"});  // another file, then straight back with F3
  ASSERT_TRUE(pane.WaitForText("ZZ.TXT  ASCII  CP437  rows 1-1 of 1"));
  EXPECT_EQ(pane.Row(1), "other");
  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText("ZZ.TXT      ...Sauce Not Found"));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

TEST(ViewerSession, AHugeFileShowsItsFirstScreenAndCtrlCEndsAsInTheBrowser) {
  TempDir art;
  const std::string huge = art / "HUGE.BIN";
  WriteWholeFile(huge, "");
  ASSERT_EQ(truncate(huge.c_str(), 1LL << 30), 0);
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), In(art));
  ASSERT_TRUE(pane.WaitForText("HUGE.BIN    ...Sauce Not Found"));
  pane.SendKeys({"F3"});
  // Reading up to the grid's budget takes a fraction of a second in a release build; the
  // sanitizer build is many times slower, hence the generous deadline.
  ASSERT_TRUE(pane.WaitForText("HUGE.BIN  BinaryText  CP437  r", 60s));
  ASSERT_TRUE(pane.WaitForText("(cut)", 60s)) << pane.Row(25);
  EXPECT_NE(pane.Row(25).find(" 1-24/"), std::string::npos) << pane.Row(25);
  pane.SendKeys({"C-c"});
  EXPECT_EQ(pane.WaitForExit(), 255);
  EXPECT_NE(pane.Row(2).find("^C"), std::string::npos) << pane.Row(2);  // at the cursor
}

// A 132-column piece fills a 132x40 terminal without sideways steps; shrunk to 80x24, the view
// is drawn again for the new size, and Esc gives back the browser's 80x25 screen.
TEST(ViewerSession, F3UsesTheWholeTerminalAndFollowsItsSize) {
  TempDir art;
  std::string wide;
  for (int row = 1; row <= 60; ++row)
    wide += std::string(120, static_cast<char>('a' + row % 26)) + "end" + std::to_string(row % 10) +
            "\r\n";
  RecordFields fields;
  fields.dataType = 1;
  fields.fileType = 1;
  fields.tInfo1 = 132;
  fields.flags = 0;
  WriteWholeFile(art / "WIDE.ANS", wide + RecordBytes(fields));
  TmuxOptions options = In(art);
  options.columns = 132;
  options.rows = 40;
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), options);
  ASSERT_TRUE(pane.WaitForText("WIDE.ANS    ...Sauce Found"));
  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText("WIDE.ANS  ANSI  CP437  rows 1-39 of 60"));
  EXPECT_EQ(pane.Row(1), std::string(120, 'b') + "end1");
  EXPECT_EQ(pane.Row(39), std::string(120, 'n') + "end9");
  EXPECT_EQ(pane.Row(40).find("cols"), std::string::npos) << pane.Row(40);
  pane.Resize(80, 24);
  ASSERT_TRUE(pane.WaitForText("rows 1-23/60  cols 1-80/132"));
  EXPECT_EQ(pane.Row(23), std::string(80, 'x'));
  EXPECT_TRUE(pane.Row(24).starts_with(" WIDE.ANS  ANSI")) << pane.Row(24);
  EXPECT_TRUE(pane.Row(24).ends_with("Esc")) << pane.Row(24);
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitForText("WIDE.ANS    ...Sauce Found"));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

}  // namespace
}  // namespace kolvare::testing
