// The viewer in the built program on a real terminal (tmux): F3, scrolling and back to the very
// same browser screen; a sparse 1 GiB file shown at once; Ctrl-C in the viewer ends the program
// as it does in the browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/run_command.h"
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
  ASSERT_TRUE(pane.WaitForText("rows 1-23/60"));
  EXPECT_EQ(pane.Row(1), "line 1");
  EXPECT_EQ(pane.Row(23), "line 23");
  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("rows 2-24/60"));
  EXPECT_EQ(pane.Row(1), "line 2");
  pane.SendKeys({"End"});
  ASSERT_TRUE(pane.WaitForText("rows 38-60/60"));
  EXPECT_EQ(pane.Row(23), "line 60");
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(PollUntil([&] { return pane.Screen() == browser; }));
  EXPECT_EQ(pane.ScreenWithColours(), browserColours);

  pane.SendKeys({"Down", "F3"});  // another file, then straight back with F3
  ASSERT_TRUE(pane.WaitForText("ZZ.TXT  ASCII  rows 1-1/1"));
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
  ASSERT_TRUE(pane.WaitForText("HUGE.BIN  BinaryText  rows 1-23/", 60s));
  EXPECT_NE(pane.Row(24).find("(cut)"), std::string::npos) << pane.Row(24);
  EXPECT_NE(pane.Row(24).find("BinaryText"), std::string::npos) << pane.Row(24);
  pane.SendKeys({"C-c"});
  EXPECT_EQ(pane.WaitForExit(), 255);
  EXPECT_NE(pane.Row(2).find("^C"), std::string::npos) << pane.Row(2);  // at the cursor
}

}  // namespace
}  // namespace kolvare::testing
