// An ANSiMation played by the built program on a real terminal (tmux): F3 opens playing, slows,
// pauses where it stands, jumps to its end, and Esc brings back the browser exactly; --print
// --baud draws it in place.
#include <gtest/gtest.h>

#include "tests/support/animation_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

using namespace std::chrono_literals;

TEST(ViewerPlaybackSession, AnAnsimationPlaysPausesJumpsToItsEndAndEscRestoresTheBrowser) {
  TempDir directory;
  const AnimationFixture fixture = MakeAnimationFixture();
  // Twenty times over: ten seconds at 9600 bps, ending as the fixture does.
  std::string content;
  for (int times = 0; times < 20; ++times) content += fixture.content;
  WriteWholeFile(directory / "MOVIE.ANS", WithAnimationRecord(content));
  TmuxOptions options;
  options.directory = directory.Path().string();
  TmuxSession pane(KOLVARE_BINARY, options);
  ASSERT_TRUE(pane.WaitForText("MOVIE.ANS"));
  const std::vector<std::string> browser = pane.Screen();
  const std::string browserColours = pane.ScreenWithColours();
  const std::string browserCursorShown = pane.Format("#{cursor_flag}");

  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText(" MOVIE.ANS  ANSI  9600 bps  playing")) << pane.Row(25);
  pane.Type("---");
  ASSERT_TRUE(pane.WaitForText("300 bps  playing")) << pane.Row(25);
  EXPECT_TRUE(pane.Row(25).ends_with("Space N + - R E B S Esc")) << pane.Row(25);
  pane.Type(" ");
  ASSERT_TRUE(pane.WaitForText("300 bps  paused")) << pane.Row(25);
  const std::string paused = pane.Row(25);
  ASSERT_TRUE(PollUntil([&] { return pane.Row(25) != paused; }, 400ms) == false) << pane.Row(25);
  EXPECT_NE(paused.find("/" + std::to_string(content.size()) + " bytes"), std::string::npos);

  pane.Type("E");
  ASSERT_TRUE(pane.WaitForText("300 bps  ended")) << pane.Row(25);
  EXPECT_EQ(pane.Row(1), "FRAME TWO B");
  for (int row = 2; row <= 24; ++row)
    EXPECT_EQ(pane.Row(row), row == 12 ? std::string(39, ' ') + "*" : "") << row;

  pane.SendKeys({"Escape"});
  ASSERT_TRUE(PollUntil([&] { return pane.Screen() == browser; })) << pane.Row(1);
  EXPECT_EQ(pane.ScreenWithColours(), browserColours);
  EXPECT_EQ(pane.Format("#{cursor_flag}"), browserCursorShown);
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

// --print --baud of an ANSiMation draws its screen in place on the terminal as it arrives, ending
// on its last screen; Ctrl-C in the middle leaves the cursor shown (the bytes that also reset the
// colours are print_mode_test's).
TEST(ViewerPlaybackSession, APacedPrintOfAnAnsimationPlaysOnTheTerminalAndCtrlCPutsItBack) {
  TempDir directory;
  const AnimationFixture fixture = MakeAnimationFixture();
  WriteWholeFile(directory / "MOVIE.ANS", fixture.withRecord);
  TmuxOptions options;
  options.directory = directory.Path().string();
  options.rows = 26;  // a row below the screen, for the cursor to end on
  const std::string program = std::string(KOLVARE_BINARY) + " --print MOVIE.ANS --baud ";
  {
    TmuxSession pane(program + "115200", options);
    EXPECT_EQ(pane.WaitForExit(), 0);
    EXPECT_EQ(pane.Row(1), "FRAME TWO B");
    for (int row = 2; row <= 24; ++row)
      EXPECT_EQ(pane.Row(row), row == 12 ? std::string(39, ' ') + "*" : "") << row;
    EXPECT_EQ(pane.Format("#{cursor_flag},#{cursor_y}"), "1,25");  // shown, below the screen
  }
  // The terminal's Ctrl-C would end the test's shell too: the signal goes to the program alone.
  TempDir scratch;
  TmuxSession pane("echo $$ >" + ShellQuoted(scratch / "pid") + " && exec " + program + "300",
                   options);
  ASSERT_TRUE(pane.WaitForText("Line 01"));
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0");
  RunCommand("kill -INT $(cat " + ShellQuoted(scratch / "pid") + ")");
  EXPECT_EQ(pane.WaitForExit(), 130);
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
}

}  // namespace
}  // namespace kolvare::testing
