// F2's whole-record screen and Alt-U on the scripted console: the screen as pictures, and the
// bytes on disk after a write, an Esc, an undo, and an undo refused because another program
// changed the file after the write.
#include "app/screens/record_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "app/browser/browser.h"
#include "app/commands/script_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"

namespace kolvare::testing {
namespace {

const KeyWord kF2 = MakeKeyWord(scan_code::kF2, 0);
const KeyWord kAltU = MakeKeyWord(scan_code::kAltU, 0);
const KeyWord kDown = key::kDown;
const KeyWord kShiftTab = MakeKeyWord(scan_code::kTab, 0);

// Rows first..last as the terminal shows them: each byte as its glyph in UTF-8, trailing blanks
// dropped.
std::string Picture(const VideoMemory& video, int first, int last) {
  return LayerRows(video.picture, first, last);
}

std::string WithComments(int count) {
  RecordFields fields = Fields("Harbour Lights", "Mira", "Kolvare", count);
  return "art\x1a" + CommentBlockBytes(NumberedLines(count)) + RecordBytes(fields);
}

TEST(RecordScreen, ShowsEveryFieldAndScrollsFourteenCommentLines) {
  SessionRig s;
  s.AddFile("HARBOUR.ANS", WithComments(14));
  s.session.entries.current = s.session.entries.head;
  s.rig.device.ThenType({kShiftTab});
  s.rig.device.ThenType(
      {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown});
  s.rig.device.ThenType({key::kEsc});
  EditWholeRecord(s.session);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Picture(screens[0], 1, 25),
            " HARBOUR.ANS  SAUCE version 00\n"
            "  Title          : Harbour Lights\n"
            "  Author         : Mira\n"
            "  Group          : Kolvare\n"
            "  Date           : 19960704      (1996-07-04)\n"
            "  FileSize       : 1234\n"
            "  Type           : Character/ANSi\n"
            "  Width          : 80\n"
            "  Lines          : 25\n"
            "  iCE colours    : on\n"
            "  Letter spacing : none\n"
            "  Aspect ratio   : none\n"
            "  Font           : (none)\n"
            "  Comments: 14 lines\n"
            "  1 │comment 1                                                       │\n"
            "  2 │comment 2                                                       │\n"
            "  3 │comment 3                                                       │\n"
            "  4 │comment 4                                                       │\n"
            "  5 │comment 5                                                       │\n"
            "  6 │comment 6                                                       │\n"
            "  7 │comment 7                                                       │\n"
            "  8 │comment 8                                                       │\n"
            "  9 │comment 9                                                       │\n"
            "\n"
            " ↑↓ Tab field  ←→ edit/choose  Space  T today  F2 write  Esc leave\n");
  EXPECT_EQ(Picture(screens[2], 14, 25),
            "  Comments: 14 lines\n"
            "  6 │comment 6                                                       │\n"
            "  7 │comment 7                                                       │\n"
            "  8 │comment 8                                                       │\n"
            "  9 │comment 9                                                       │\n"
            " 10 │comment 10                                                      │\n"
            " 11 │comment 11                                                      │\n"
            " 12 │comment 12                                                      │\n"
            " 13 │comment 13                                                      │\n"
            " 14 │comment 14                                                      │\n"
            "\n"
            " ↑↓ Tab  Enter split  Bksp join  Ctrl-Y delete line  F2 write  Esc leave\n");
  // The cursor: after Title's text at first, then on the last line.
  EXPECT_EQ(screens[0].picture.At(20 + 14, 2).background, ScreenColour::Indexed(7));
  EXPECT_EQ(screens[2].picture.At(6 + 9, 23).background,
            ScreenColour::Indexed(7));  // the column kept from line 1's end
}

TEST(RecordScreen, AFileWithoutARecordShowsTheProposedOne) {
  SessionRig s;
  s.clock.date = {2026, 12, 21};
  std::string art;
  for (int row = 0; row < 30; ++row) art += "\x1b[5;44m line \x1b[0m\r\n";  // bright backgrounds
  s.AddFile("WAVES.ANS", art);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.ThenType({key::kEsc});
  const std::string before = s.FileBytes("WAVES.ANS");
  EditWholeRecord(s.session);
  EXPECT_EQ(Picture(s.rig.device.screensAtWait.at(0), 1, 15),
            " WAVES.ANS  no record: this one is proposed, written only on F2\n"
            "  Title          :\n"
            "  Author         :\n"
            "  Group          :\n"
            "  Date           : 20261221      (2026-12-21)\n"
            "  FileSize       : " +
                std::to_string(before.size() + 1) +
                "\n"
                "  Type           : Character/ANSi\n"
                "  Width          : 80\n"
                "  Lines          : 30\n"
                "  iCE colours    : on\n"
                "  Letter spacing : none\n"
                "  Aspect ratio   : none\n"
                "  Font           : (none)\n"
                "  Comments: 0 lines\n"
                "\n");
  EXPECT_EQ(s.FileBytes("WAVES.ANS"), before);
}

// The proposal F2 writes is the record a command for scripts makes of the same file, byte for
// byte: typed, measured and iCE by the art, dated today, texts blank.
TEST(RecordScreen, F2WritesTheProposedRecordAsTheCommandsMakeIt) {
  SessionRig s;
  s.clock.date = {2026, 12, 21};
  std::string art;
  for (int row = 0; row < 30; ++row) art += "\x1b[5;44m line \x1b[0m\r\n";
  s.AddFile("WAVES.ANS", art);
  WriteWholeFile(s.Path("COPY.ANS"), art);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.ThenType({kF2});
  EditWholeRecord(s.session);
  RecordFields expected = Fields("", "", "");
  expected.date = "20261221";
  expected.fileSize = static_cast<std::uint32_t>(art.size() + 1);
  expected.dataType = expected.fileType = 1;  // Character/ANSi
  expected.tInfo1 = 80;
  expected.tInfo2 = 30;
  expected.flags = 1;  // iCE: the art has bright backgrounds
  expected.filler = std::string(22, ' ');
  EXPECT_EQ(s.FileBytes("WAVES.ANS"), art + "\x1a" + RecordBytes(expected));
  std::ostringstream out, err;
  EXPECT_EQ(RunScriptCommand({"--title", "", s.Path("COPY.ANS")}, {out, err}, s.clock), 0)
      << err.str();
  EXPECT_EQ(s.FileBytes("COPY.ANS"), s.FileBytes("WAVES.ANS"));
}

TEST(RecordScreen, AReadOnlyFileShowsItsRecordAndRefusesToWrite) {
  SessionRig s;
  s.AddFile("KEPT.ANS", WithComments(2));
  chmod(s.Path("KEPT.ANS").c_str(), 0444);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.ThenType(Keys("!"));
  s.rig.device.ThenType({kF2});
  s.rig.device.ThenType({key::kEsc});
  const std::string before = s.FileBytes("KEPT.ANS");
  EditWholeRecord(s.session);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Picture(screens[0], 1, 3),
            " KEPT.ANS  SAUCE version 00  (read-only)\n"
            "  Title          : Harbour Lights\n"
            "  Author         : Mira\n");
  EXPECT_EQ(Picture(screens[2], 2, 2), "  Title          : Harbour Lights!\n");
  EXPECT_EQ(Picture(screens[2], 24, 24), " File is read-only: nothing written\n");
  EXPECT_EQ(s.FileBytes("KEPT.ANS"), before);
}

TEST(RecordScreen, EscLeavesTheBytesAsTheyWereAndTheScreenAsItWas) {
  SessionRig s;
  s.AddFile("HARBOUR.ANS", WithComments(3));
  s.session.entries.current = s.session.entries.head;
  s.rig.console.MoveCursor(5, 5);
  s.rig.console.WriteText("the browser");
  const VideoMemory browser = s.rig.video;
  s.rig.device.ThenType(Keys("changed"));
  s.rig.device.ThenType({kShiftTab, key::kEnter, key::kEsc});
  const std::string before = s.FileBytes("HARBOUR.ANS");
  EditWholeRecord(s.session);
  EXPECT_EQ(s.FileBytes("HARBOUR.ANS"), before);
  EXPECT_EQ(s.rig.video.cells, browser.cells);
  EXPECT_EQ(s.rig.video.cursorColumn, browser.cursorColumn);
}

// The browser: F2 writes a new Title and a fourth line, Alt-U puts the old trailer back; then a
// second write, a change by another program, and Alt-U refuses.
TEST(RecordScreen, F2WritesTheWholeChangeAndAltUUndoesItOnlyOnTheFileAsLeft) {
  SessionRig s;
  s.AddFile("HARBOUR.ANS", WithComments(3));
  const std::string original = s.FileBytes("HARBOUR.ANS");
  s.rig.device.ThenType({kF2});
  s.rig.device.ThenType(Keys(" II"));
  s.rig.device.ThenType({kShiftTab, kDown, kDown, MakeKeyWord(scan_code::kEnd, 0), key::kEnter});
  s.rig.device.ThenType(Keys("comment 4"));
  s.rig.device.ThenType({kF2});
  std::string written;
  s.rig.device.ThenType({kAltU}, [&] { written = s.FileBytes("HARBOUR.ANS"); });
  std::string undone;
  s.rig.device.ThenType({kF2, key::kBackspace, kF2}, [&] { undone = s.FileBytes("HARBOUR.ANS"); });
  s.rig.device.ThenType({kAltU}, [&] {
    std::string bytes = s.FileBytes("HARBOUR.ANS");
    bytes.replace(0, 3, "ART");  // another program changes the art
    WriteWholeFile(s.Path("HARBOUR.ANS"), bytes);
  });
  s.rig.device.ThenType({kAltU});
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);

  RecordFields fields = Fields("Harbour Lights II", "Mira", "Kolvare", 4);
  EXPECT_EQ(written, "art\x1a" + CommentBlockBytes(NumberedLines(4)) + RecordBytes(fields));
  EXPECT_EQ(undone, original);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_GE(screens.size(), 3u);
  const auto note = [](const VideoMemory& screen) {
    std::string text = CellsText(screen, 11, 11, 59);
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(note(screens[5]), "Record written");  // back from the write, before Alt-U
  EXPECT_EQ(note(screens[screens.size() - 4]), "Last change undone");
  fields = Fields("Harbour Light", "Mira", "Kolvare", 3);
  const std::string afterOther =
      "ART\x1a" + CommentBlockBytes(NumberedLines(3)) + RecordBytes(fields);
  EXPECT_EQ(s.FileBytes("HARBOUR.ANS"), afterOther);
  EXPECT_EQ(note(screens[screens.size() - 2]), "File changed since that change: not undone");
  EXPECT_EQ(note(screens.back()), "Nothing to undo");
}

}  // namespace
}  // namespace kolvare::testing
