// The real binary and the terminal backend on real terminals, inside tmux: the logo stays on the
// normal screen with the prompt on row 14, the shell's modes come back on every way out, keys
// arrive as BIOS key words, and the screen is repainted after a suspend, a resize, and during
// long work.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <sstream>

#include "assets/logo_image.h"
#include "platform/terminal/screen_painter.h"
#include "tests/support/process_time.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

const std::string kBinary = KOLVARE_BINARY;
const std::string kProbe = KOLVARE_TERMINAL_PROBE;

// Runs `program` and then reports on one line whether the terminal's modes are exactly as before.
std::string ReportingModes(const std::string& program) {
  return "before=$(stty -g); " + program +
         "; status=$?; if [ \"$(stty -g)\" = \"$before\" ]; then echo \"modes kept, exit "
         "$status\"; else echo \"modes changed, exit $status\"; fi";
}

// Row `row` of the logo as the terminal shows it, trailing spaces cut as capture-pane does.
std::string LogoRowText(int row) {
  std::string text;
  for (int column = 0; column < 80; ++column)
    text += GlyphText(LogoImage[((row - 1) * 80 + column) * 2]);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int ProbePid(const TmuxSession& session) {
  std::istringstream row(session.Row(1));
  std::string word;
  int pid = 0;
  row >> word >> pid;
  return pid;
}

TEST(RealTerminal, NormalEndLeavesTheLogoAndThePromptOnRowFourteen) {
  for (const int rows : {25, 24}) {
    TempDir directory;
    std::filesystem::create_directory(directory.Path() / "empty");
    TmuxSession session(ReportingModes(ShellQuoted(kBinary) + " empty/"),
                        {.rows = rows, .directory = directory.Path().string()});
    ASSERT_EQ(session.WaitForExit(), 0) << rows;
    EXPECT_EQ(session.Row(14), "modes kept, exit 0") << rows;
    EXPECT_EQ(session.Format("#{alternate_on}"), "0");
    for (int row = 1; row <= kLogoRows; ++row) {
      if (row == 5) continue;  // the count line
      EXPECT_EQ(session.Row(row), LogoRowText(row)) << "row " << row << " of " << rows;
    }
    EXPECT_NE(session.Row(5).find("0 Files Found"), std::string::npos) << session.Row(5);
  }
}

TEST(RealTerminal, RefusesWithoutATerminalBeforeDrawingAnything) {
  const CommandResult noInput = RunCommand(ShellQuoted(kBinary) + " 2>&1");
  EXPECT_EQ(noInput.exitCode, 1);
  EXPECT_EQ(noInput.output, "kolvare: standard input and standard output must be a terminal\n");

  TempDir directory;
  TmuxSession session(ShellQuoted(kBinary) + " >out.txt", {.directory = directory.Path().string()});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.Row(1), "kolvare: standard input and standard output must be a terminal");
  EXPECT_EQ(ReadWholeFile(directory / "out.txt"), "");
}

TEST(RealTerminal, RefusesASmallOrUnknownTerminalBeforeDrawingAnything) {
  const struct {
    int columns, rows;
    std::string terminal;
    std::string message;
  } cases[] = {
      {79, 25, "tmux-256color", "kolvare: the terminal has 79x25 cells; it needs at least 80x24"},
      {80, 23, "tmux-256color", "kolvare: the terminal has 80x23 cells; it needs at least 80x24"},
      {80, 25, "no-such-terminal",
       "kolvare: unknown terminal type \"no-such-terminal\", or it has no cursor"},
  };
  for (const auto& c : cases) {
    TmuxSession session(ReportingModes(ShellQuoted(kBinary)),
                        {.columns = c.columns, .rows = c.rows, .terminal = c.terminal});
    EXPECT_EQ(session.WaitForExit(), 0);
    const std::vector<std::string> screen = session.Screen();
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[0], c.message);
    EXPECT_EQ(screen[1], "modes kept, exit 1");
  }
}

TEST(RealTerminal, RefusesALocaleOfAnotherCharacterSetBeforeDrawingAnything) {
  TmuxSession session(ReportingModes(ShellQuoted(kBinary)),
                      {.environment = {"LC_ALL=", "LC_CTYPE=", "LANG=en_US.ISO-8859-1"}});
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::vector<std::string> screen = session.Screen();
  ASSERT_GE(screen.size(), 2u);
  EXPECT_EQ(screen[0], "kolvare: LANG=en_US.ISO-8859-1 is not UTF-8; a UTF-8 terminal is needed");
  EXPECT_EQ(screen[1], "modes kept, exit 1");
}

TEST(RealTerminal, EndingSignalsRestoreTheModesAndKeepTheScreen) {
  const struct {
    int signal;
    int exitCode;
  } cases[] = {{SIGTERM, 143}, {SIGHUP, 129},  {SIGINT, 255},
               {SIGQUIT, 131}, {SIGUSR1, 138}, {SIGPIPE, 141},
               {SIGALRM, 142}, {SIGPWR, 158},  {SIGRTMIN + 1, 128 + SIGRTMIN + 1}};
  for (const auto& c : cases) {
    TempDir directory;
    std::filesystem::create_directory(directory.Path() / "art");
    WriteWholeFile(directory / "art/NOTE.TXT", "no trailer here");
    const std::string program =
        "sh -c " + ShellQuoted("echo $$ >pid; exec " + ShellQuoted(kBinary) + " art/");
    TmuxSession session(ReportingModes(program), {.directory = directory.Path().string()});
    ASSERT_TRUE(session.WaitForText("Sauce Not Found")) << c.signal;
    const int pid = std::stoi(ReadWholeFile(directory / "pid"));
    ASSERT_EQ(kill(pid, c.signal), 0);
    EXPECT_TRUE(session.WaitForText("modes kept, exit " + std::to_string(c.exitCode)))
        << c.signal << "\n"
        << session.Row(2);
    // The prompt comes under the drawing, not at the cursor the panel left on row 2.
    EXPECT_EQ(session.Row(14), "modes kept, exit " + std::to_string(c.exitCode));
    EXPECT_EQ(session.Row(2), LogoRowText(2));
    EXPECT_NE(session.Row(6).find("NOTE.TXT"), std::string::npos);
  }
}

TEST(RealTerminal, AWritePastTheFileSizeLimitIsAShortWrite) {
  TempDir directory;
  std::filesystem::create_directory(directory.Path() / "art");
  const std::string content = std::string(100000, '\xB1') + "\x1A";
  WriteWholeFile(directory / "art/BIG.ANS", content);
  // 64 blocks is 32 KiB for sh, 64 KiB for shells that count in KiB: the file is past either.
  const std::string program =
      "sh -c " + ShellQuoted("ulimit -f 64; exec " + ShellQuoted(kBinary) + " art/");
  TmuxSession session(ReportingModes(program), {.directory = directory.Path().string()});
  ASSERT_TRUE(session.WaitForText("Sauce Not Found"));
  session.SendKeys({"Enter"});  // a new record is appended: the first byte is past the limit
  session.Type("Big");
  session.SendKeys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(session.WaitForText("modes kept, exit 101")) << session.Row(11);
  EXPECT_TRUE(session.WaitForText("Runtime error 101 at ", 0ms));
  EXPECT_EQ(session.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(ReadWholeFile(directory / "art/BIG.ANS"), content);
}

TEST(RealTerminal, KeysArriveAsBiosKeyWordsWithoutSpinning) {
  TmuxSession session(ReportingModes(ShellQuoted(kProbe)));
  ASSERT_TRUE(session.WaitForText("keys:"));
  const int pid = ProbePid(session);
  const long ticks = CpuTicks(pid);
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(CpuTicks(pid) - ticks, 5);  // waiting sits in the kernel

  session.SendKeys({"Up", "Down", "F1", "M-e", "Enter", "BSpace", "C-h", "PageUp", "F5"});
  ASSERT_TRUE(session.WaitForText("3F00"));
  session.SendKeys({"Escape"});  // alone: whatever follows at once would make it Alt
  ASSERT_TRUE(session.WaitForText("011B"));
  session.Type("é€aZ");
  session.SendKeys({"M-x"});
  EXPECT_TRUE(session.WaitForText("modes kept, exit 0"));
  EXPECT_EQ(session.Row(3),
            "4800 5000 3B00 1200 1C0D 0E08 0E08 4900 3F00 011B 0082 FE00 1E61 2C5A 2D00");
  EXPECT_EQ(session.Row(4), "modes kept, exit 0");
}

// A read that ends in the ESC of a Down key, and the rest read only once the program, busy, is
// long past the Esc's time-out: still one Down, never Esc (which quits the browser).
TEST(RealTerminal, ASequenceSplitAcrossReadsOfABusyProgramIsOneKey) {
  TmuxSession session(ReportingModes(ShellQuoted(kProbe) + " stall"));
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.SendKeys({"-H", "1b", "5b", "42", "1b"});  // Down and the ESC of the next, one write
  ASSERT_TRUE(session.WaitForText("5000"));
  session.Type("[B");
  ASSERT_TRUE(session.WaitForText("5000 5000")) << session.Row(3);
  session.SendKeys({"M-x"});
  ASSERT_TRUE(session.WaitForText("modes kept, exit 0")) << session.Row(3);
  EXPECT_EQ(session.Row(3), "5000 5000 2D00");
}

TEST(RealTerminal, FlushKeysDropsAWholePaste) {
  TmuxSession session(ShellQuoted(kProbe) + " flush");
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.Type(std::string(1000, 'x'));  // far more than one read of the terminal takes
  ASSERT_TRUE(session.WaitForText("flushed"));
  session.SendKeys({"Up", "M-x"});
  ASSERT_TRUE(session.WaitForText("2D00"));
  EXPECT_EQ(session.Row(3), "4800 2D00");
}

TEST(RealTerminal, CtrlCIsCtrlBreak) {
  TmuxSession session(ReportingModes(ShellQuoted(kProbe)));
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.SendKeys({"a"});
  ASSERT_TRUE(session.WaitForText("1E61"));
  session.SendKeys({"C-c", "b"});  // the break discards what was typed behind it
  EXPECT_TRUE(session.WaitForText("modes kept, exit 255"));
  EXPECT_EQ(session.Row(3), "1E61 0000 ^C");
  EXPECT_EQ(session.Row(4), "modes kept, exit 255");
}

TEST(RealTerminal, RunTimeErrorIsWrittenAfterTheTerminalIsHandedBack) {
  TmuxSession session(ReportingModes(ShellQuoted(kProbe) + " fail"));
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.SendKeys({"Up"});
  EXPECT_TRUE(session.WaitForText("modes kept, exit 101"));
  const std::string row = session.Row(3);
  EXPECT_TRUE(row.starts_with("4800 Runtime error 101 at ")) << row;
  EXPECT_TRUE(row.ends_with(".")) << row;
  EXPECT_EQ(session.Row(4), "modes kept, exit 101");
}

TEST(RealTerminal, CtrlZSuspendsAndTheResumeRepaints) {
  TmuxSession session("PS1='$ ' exec bash --norc --noprofile -i");
  ASSERT_TRUE(session.WaitForText("$"));
  session.Type(ShellQuoted(kProbe) + "\r");
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.SendKeys({"Up", "C-z"});
  ASSERT_TRUE(session.WaitForText("Stopped"));
  // The shell has its own modes back while the program is suspended.
  session.Type("stty -a | grep -q ' icanon' && echo 'shell' 'modes'\r");
  EXPECT_TRUE(session.WaitForText("shell modes"));
  session.Type("fg\r");
  ASSERT_TRUE(PollUntil([&] { return !session.WaitForText("Stopped", 0ms); }));
  EXPECT_NE(session.Row(1).find("keys:"), std::string::npos);
  EXPECT_EQ(session.Row(3), "4800");
  session.SendKeys({"Down", "M-x"});
  ASSERT_TRUE(session.WaitForText("2D00"));
  session.Type("echo status $?\r");
  EXPECT_TRUE(session.WaitForText("status 0"));
}

TEST(RealTerminal, AResizeRepaints) {
  TmuxSession session(ShellQuoted(kProbe));
  ASSERT_TRUE(session.WaitForText("keys:"));
  session.SendKeys({"Up"});
  ASSERT_TRUE(session.WaitForText("4800"));
  session.SendKeys({"-R"});  // tmux wipes the pane; only a repaint brings the screen back
  ASSERT_TRUE(PollUntil([&] { return session.Row(1).empty(); }));
  session.Resize(90, 30);
  EXPECT_TRUE(session.WaitForText("keys:"));
  EXPECT_EQ(session.Row(3), "4800");
}

TEST(RealTerminal, CtrlCEndsLongWork) {
  TmuxSession session(ReportingModes(ShellQuoted(kProbe) + " progress 50000"));
  ASSERT_TRUE(session.WaitForText("count"));
  session.SendKeys({"C-c"});
  EXPECT_TRUE(session.WaitForText("modes kept, exit 255"));
  const std::string row = session.Row(2);
  // "^C" lands where the next text output found the break flag.
  EXPECT_TRUE(row.starts_with("count ") && row.find("^C") != std::string::npos) << row;
  EXPECT_EQ(session.Row(1), "");  // the work never finished
}

TEST(RealTerminal, LongWorkIsShownWhileItRuns) {
  TmuxSession session(ShellQuoted(kProbe) + " progress");
  std::set<std::string> countsSeen;
  const bool finished = PollUntil(
      [&] {
        const std::vector<std::string> screen = session.Screen();
        if (screen.size() > 1 && screen[1].starts_with("count")) countsSeen.insert(screen[1]);
        return !screen.empty() && screen[0].find("keys:") != std::string::npos;
      },
      20000ms);
  ASSERT_TRUE(finished);
  countsSeen.erase("count  500");
  EXPECT_GE(countsSeen.size(), 2u);  // the count moved on screen before the work was done
}

}  // namespace
}  // namespace kolvare::testing
