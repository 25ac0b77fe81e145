// The built program on a real terminal (tmux): a whole browsing and editing session in a directory
// of fixture files, compared with the pane text and the files' bytes; Ctrl-C while browsing; and
// that a program waiting for a key uses no processor time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "tests/support/process_time.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/today.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

const std::string kAlphaContent = "\x1b[1malpha\x1a";
const std::string kCharlieContent = "charlie art\x1a";
const std::vector<std::string> kAlphaComments = {"first comment", "second comment"};

std::string AlphaFile(const std::string& title) {
  return kAlphaContent + CommentBlockBytes(kAlphaComments) +
         RecordBytes(Fields(title, "Ann", "Grp", 2));
}

// Four files; the list shows them as ALPHA.ANS, BETA.TXT, CHARLIE.ANS, delta.asc.
void WriteFixtures(const TempDir& directory) {
  WriteWholeFile(directory / "ALPHA.ANS", AlphaFile("Alpha Title"));
  WriteWholeFile(directory / "BETA.TXT", "hello\r\n");
  WriteWholeFile(directory / "CHARLIE.ANS",
                 kCharlieContent + RecordBytes(Fields("Charlie", "Cee", "Crew")));
  WriteWholeFile(directory / "delta.asc", "delta\x1a" + RecordBytes(Fields("Delta", "Dee", "")));
}

// The program started through a shell that records its process id and then becomes the program.
std::string ProgramCommand(const TempDir& scratch) {
  return "echo $$ >" + ShellQuoted(scratch / "pid") + " && exec " + ShellQuoted(KOLVARE_BINARY);
}

TmuxOptions In(const TempDir& directory) {
  TmuxOptions options;
  options.directory = directory.Path().string();
  return options;
}

bool FileBecomes(const std::string& path, const std::string& expected) {
  return PollUntil([&] { return ReadWholeFile(path) == expected; });
}

std::string Repeat(char c, int count) {
  return std::string(count, c);
}

TEST(BrowserSession, NavigateJumpHelpEditEraseAndQuit) {
  TempDir art;
  WriteFixtures(art);
  TempDir scratch;
  TmuxSession pane(ProgramCommand(scratch), In(art));

  ASSERT_TRUE(pane.WaitForText("ALPHA.ANS   ...Sauce Found"));
  EXPECT_NE(pane.Row(8).find("Alpha Title"), std::string::npos);
  EXPECT_NE(pane.Row(9).find("Ann"), std::string::npos);
  EXPECT_EQ(pane.Row(14), "| first comment" + Repeat(' ', 63) + "|");
  EXPECT_EQ(pane.Row(15), "| second comment" + Repeat(' ', 62) + "|");
  EXPECT_EQ(pane.Row(16), "`" + Repeat('-', 77) + "'");
  EXPECT_EQ(pane.Row(17), "");

  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("BETA.TXT    ...Sauce Not Found"));
  EXPECT_NE(pane.Row(8).find("N/A"), std::string::npos);
  EXPECT_EQ(pane.Row(14), "");

  pane.Type("d");
  ASSERT_TRUE(pane.WaitForText("delta.asc   ...Sauce Found"));

  pane.SendKeys({"F1"});
  ASSERT_TRUE(pane.WaitForText("Email me at k@example.org |"));
  EXPECT_EQ(pane.Row(14),
            "| Kolvare 1.0 - shows and edits the SAUCE trailer at the end of art "
            "files.    |");
  EXPECT_EQ(pane.Row(22), "`" + Repeat('-', 77) + "'");
  EXPECT_EQ(pane.Row(12).back(), ':');

  pane.Type("c");  // closes the box and is consumed: no jump to CHARLIE.ANS
  ASSERT_TRUE(PollUntil([&] { return pane.Row(14).empty(); }));
  EXPECT_NE(pane.Row(6).find("delta.asc"), std::string::npos);

  // Edit a file with a record: a new Title, the rest kept, the comment lines written back.
  pane.Type("a");
  ASSERT_TRUE(pane.WaitForText("ALPHA.ANS   ...Sauce Found"));
  pane.SendKeys({"Enter"});
  pane.Type("New Title");
  pane.SendKeys({"Enter", "Enter", "Enter"});
  EXPECT_TRUE(FileBecomes(art / "ALPHA.ANS", AlphaFile("New Title")));

  // Edit a file without one: a new dated record; the empty Group carries over from ALPHA.ANS,
  // and the typed e-acute lands as its code page 437 byte.
  pane.Type("b");
  ASSERT_TRUE(pane.WaitForText("BETA.TXT    ...Sauce Not Found"));
  const std::string dayBefore = Today();
  pane.SendKeys({"Enter"});
  pane.Type("Fresh");
  pane.SendKeys({"Enter"});
  pane.Type("M\u00e9");
  pane.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(pane.WaitForText("BETA.TXT    ...Sauce Found"));
  RecordFields fresh = Fields("Fresh", "M\x82", "Grp");
  fresh.fileSize = 8;
  fresh.dataType = fresh.fileType = 0;
  fresh.tInfo1 = fresh.tInfo2 = 0;
  fresh.flags = 0;
  fresh.filler = std::string(22, ' ');
  const std::string beta = ReadWholeFile(art / "BETA.TXT");
  fresh.date = beta.size() == 136 ? beta.substr(8 + 82, 8) : "";
  EXPECT_TRUE(fresh.date == dayBefore || fresh.date == Today()) << fresh.date;
  EXPECT_EQ(beta, "hello\r\n\x1a" + RecordBytes(fresh));
  EXPECT_NE(pane.Row(9).find("M\u00e9"), std::string::npos);

  // Erase a trailer.
  pane.Type("c");
  ASSERT_TRUE(pane.WaitForText("CHARLIE.ANS ...Sauce Found"));
  pane.SendKeys({"M-e"});
  ASSERT_TRUE(pane.WaitForText("CHARLIE.ANS ...Sauce Not Found"));
  EXPECT_EQ(ReadWholeFile(art / "CHARLIE.ANS"), kCharlieContent);

  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_NE(pane.Row(6).find("CHARLIE.ANS ...Sauce Not Found"), std::string::npos);
  for (int row = 14; row <= 25; ++row) EXPECT_EQ(pane.Row(row), "") << "row " << row;
  EXPECT_EQ(pane.Format("#{cursor_x},#{cursor_y}"), "0,13");
  EXPECT_EQ(ReadWholeFile(art / "delta.asc"),
            "delta\x1a" + RecordBytes(Fields("Delta", "Dee", "")));
}

// The keys this edition adds, on the real terminal: Home, End, PgDn and a letter pressed again in
// the list, the help box's row of them, a font found by typing its name in F2 and the note of the
// write, and F3's status line hidden so a piece of 25 rows shows whole on 80x25.
TEST(BrowserSession, AddedKeysMoveFindAFontAndHideTheStatus) {
  TempDir art;
  for (int number = 1; number <= 12; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "B%02d.TXT", number);
    WriteWholeFile(art / name, "b");
  }
  const RecordFields charlie = Fields("Charlie", "Cee", "Crew");
  WriteWholeFile(art / "CHARLIE.ANS", kCharlieContent + RecordBytes(charlie));
  std::string tall;
  for (int row = 1; row <= 25; ++row) tall += (row > 1 ? "\r\nrow " : "row ") + std::to_string(row);
  WriteWholeFile(art / "TALL.ASC", tall);
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), In(art));
  ASSERT_TRUE(pane.WaitForText("B01.TXT     ...Sauce Not Found"));

  const struct {
    std::vector<std::string> keys;
    std::string typed;
    std::string shown;
  } steps[] = {
      {{"PageDown"}, "", "B11.TXT     ..."}, {{"End"}, "", "TALL.ASC    ..."},
      {{"Home"}, "", "B01.TXT     ..."},     {{}, "c", "CHARLIE.ANS ..."},
      {{}, "b", "B01.TXT     ..."},          {{}, "b", "B02.TXT     ..."},
      {{}, "b", "B03.TXT     ..."},          {{"Up"}, "", "B02.TXT     ..."},
      {{}, "b", "B01.TXT     ..."},
  };
  for (const auto& step : steps) {
    if (!step.keys.empty()) pane.SendKeys(step.keys);
    if (!step.typed.empty()) pane.Type(step.typed);
    ASSERT_TRUE(pane.WaitForText(step.shown)) << step.shown << "\n" << pane.Row(6);
  }

  pane.SendKeys({"F1"});
  ASSERT_TRUE(pane.WaitForText("Email me at k@example.org |"));
  EXPECT_EQ(pane.Row(23), "");
  EXPECT_EQ(pane.Row(24),
            "  F2 Record   F3 View   F4 Pack list   Alt-U Undo   Right Open pack   Bksp Back");
  pane.Type("x");
  ASSERT_TRUE(PollUntil([&] { return pane.Row(24).empty(); }));

  pane.Type("c");
  ASSERT_TRUE(pane.WaitForText("CHARLIE.ANS ...Sauce Found"));
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("SAUCE version 00"));
  pane.SendKeys(std::vector<std::string>(11, "Down"));
  pane.Type("amiga m");
  ASSERT_TRUE(pane.WaitForText("Font           : Amiga MicroKnight"));
  EXPECT_TRUE(pane.Row(25).starts_with(" ↑↓ Tab field  ←→ Space choose  type a name to find it"))
      << pane.Row(25);
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("Record written"));
  EXPECT_EQ(pane.Row(11), "          Record written");
  RecordFields written = charlie;
  written.filler = "Amiga MicroKnight" + std::string(5, '\0');
  EXPECT_EQ(ReadWholeFile(art / "CHARLIE.ANS"), kCharlieContent + RecordBytes(written));

  pane.Type("t");
  ASSERT_TRUE(pane.WaitForText("TALL.ASC    ...Sauce Not Found"));
  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText(" TALL.ASC  ASCII  CP437  rows 1-24 of 25"));
  EXPECT_TRUE(pane.Row(25).ends_with("S hide Esc")) << pane.Row(25);
  pane.Type("S");
  ASSERT_TRUE(PollUntil([&] { return pane.Row(25) == "row 25"; })) << pane.Row(25);
  EXPECT_EQ(pane.Row(1), "row 1");
  pane.Type("S");
  ASSERT_TRUE(pane.WaitForText(" TALL.ASC  ASCII  CP437  rows 1-24 of 25"));
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitForText("TALL.ASC    ...Sauce Not Found"));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

TEST(BrowserSession, CtrlCWhileBrowsingEndsWithCaretCAndCode255) {
  TempDir art;
  WriteFixtures(art);
  TempDir scratch;
  TmuxSession pane(ProgramCommand(scratch), In(art));
  ASSERT_TRUE(pane.WaitForText("ALPHA.ANS   ...Sauce Found"));
  pane.SendKeys({"C-c"});
  EXPECT_EQ(pane.WaitForExit(), 255);
  EXPECT_NE(pane.Row(6).find("ALPHA.ANS   ^C"), std::string::npos) << pane.Row(6);
}

// A burst of keys as fast as the terminal takes them: reads end anywhere, also between the ESC
// and the rest of a Down key, while the program is busy with the keys before. None of them may
// be taken for Esc, which would quit.
TEST(BrowserSession, ABurstOfDownKeysEndsOnTheLastFileAndEscStillQuits) {
  TempDir art;
  WriteFixtures(art);
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), In(art));
  ASSERT_TRUE(pane.WaitForText("ALPHA.ANS   ...Sauce Found"));
  pane.SendKeyRepeated("Down", 99'999);
  pane.SendKeys({"F1"});  // shows only once every Down before it is done
  ASSERT_TRUE(pane.WaitForText("Email me at", 180s))
      << "ended with " << pane.WaitForExit(0ms).value_or(-1);
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(PollUntil([&] { return pane.Row(14).empty(); }));
  EXPECT_NE(pane.Row(6).find("delta.asc   ...Sauce Found"), std::string::npos) << pane.Row(6);
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

// A resource check, not a timing one: a program polling for keys would burn most of the second.
TEST(BrowserSession, WaitingForAKeyUsesNoProcessorTime) {
  TempDir art;
  WriteFixtures(art);
  TempDir scratch;
  TmuxSession pane(ProgramCommand(scratch), In(art));
  ASSERT_TRUE(pane.WaitForText("ALPHA.ANS   ...Sauce Found"));
  int pid = 0;
  std::ifstream(scratch / "pid") >> pid;
  ASSERT_GT(pid, 0);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);

  const auto expectIdleForASecond = [&] {
    const long before = CpuTicks(pid);
    usleep(1000 * 1000);
    EXPECT_LE(CpuTicks(pid) - before, ticksPerSecond / 20);
  };
  expectIdleForASecond();  // browsing
  pane.SendKeys({"F1"});
  ASSERT_TRUE(pane.WaitForText("Email me at"));
  expectIdleForASecond();  // help box
  pane.SendKeys({"Escape"});
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

}  // namespace
}  // namespace kolvare::testing
