// The key loop and the help box, driven by scripted keys: the screen at every pause for a key and
// the files on disk afterwards.
#include "app/browser/browser.h"

#include <gtest/gtest.h>

#include "pack/pack_folders.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/zip_builder.h"

namespace kolvare::testing {
namespace {

const std::vector<std::string> kHelpBox = {
    "| Kolvare 1.0 - shows and edits the SAUCE trailer at the end of art files.    |",
    "| Credits: written by the Kolvare developers, tested on many a pack of art.   |",
    "| Linux edition: the same keys and screen; F3 shows the art, full screen.     |",
    "|                                                                             |",
    "| F1        - Help              To jump through the list press up and down.   |",
    "| Enter     - Edit/Add Sauce    To jump to a specific part, press the letter  |",
    "| Alt-E     - Erase Sauce       you want to go to.                            |",
    "| Alt-X/Esc - Quit              Comments? Question? Email me at k@example.org |",
    "`-----------------------------------------------------------------------------'",
};

std::string WithTrailer(const std::string& content, int commentLines = 0) {
  RecordFields fields;
  fields.comments = static_cast<std::uint8_t>(commentLines);
  std::string bytes = content;
  if (commentLines > 0) bytes += CommentBlockBytes(NumberedLines(commentLines));
  return bytes + RecordBytes(fields);
}

// The name shown on row 6, without its padding.
std::string ShownName(const VideoMemory& video) {
  std::string name = CellsText(video, 6, 15, 26);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::vector<std::string> NamesAtWaits(const SessionRig& s) {
  std::vector<std::string> names;
  for (const VideoMemory& screen : s.rig.device.screensAtWait) names.push_back(ShownName(screen));
  return names;
}

void RunBrowse(SessionRig& s) {
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
}

struct Step {
  KeyWord key;
  const char* shownAfter;
};

// Types each step's key at a wait of its own and compares the names shown, the first included.
void ExpectNamesAfter(SessionRig& s, const char* shownFirst, const std::vector<Step>& steps) {
  std::vector<std::string> expected = {shownFirst};
  for (const Step& step : steps) {
    s.rig.device.ThenType({step.key});
    expected.push_back(step.shownAfter);
  }
  RunBrowse(s);
  EXPECT_EQ(NamesAtWaits(s), expected);
}

TEST(Browse, UpOnTheFirstAndDownOnTheLastEntryStayPut) {
  SessionRig s;
  for (const char* name : {"ONE.ANS", "TWO.ANS"}) s.AddFile(name, "x");
  s.rig.device.ThenType({key::kUp});
  s.rig.device.ThenType({key::kDown});
  s.rig.device.ThenType({key::kDown});
  s.rig.device.ThenType({key::kUp});
  RunBrowse(s);
  EXPECT_EQ(NamesAtWaits(s),
            (std::vector<std::string>{"ONE.ANS", "ONE.ANS", "TWO.ANS", "TWO.ANS", "ONE.ANS"}));
}

TEST(Browse, KeysWaitingWhenADisplayEndsAreActedOnInOrder) {
  SessionRig s;
  for (const char* name : {"A", "B", "C", "D"}) s.AddFile(name, "x");
  s.rig.device.ThenType({key::kDown, key::kDown, key::kDown, key::kUp});
  RunBrowse(s);
  EXPECT_EQ(NamesAtWaits(s), (std::vector<std::string>{"A", "C"}));
}

TEST(Browse, FirstCharacterJumpsToTheFirstMatchingName) {
  SessionRig s;
  for (const char* name :
       {"ALPHA.ANS", "beta.txt", "2FAST.ANS", "_UNDER.ANS", "Zulu.ans", "CHARLIE", "cobra"})
    s.AddFile(name, "x");
  ExpectNamesAfter(s, "2FAST.ANS",
                   {
                       {MakeKeyWord(0x30, 'b'), "beta.txt"},
                       {MakeKeyWord(0x0C, '_'), "beta.txt"},
                       {MakeKeyWord(0x10, 'q'), "beta.txt"},
                       {MakeKeyWord(0x2C, 'z'), "Zulu.ans"},
                       {MakeKeyWord(0x03, '2'), "2FAST.ANS"},
                       {MakeKeyWord(0x2E, 'c'), "CHARLIE"},
                       {MakeKeyWord(0x02, '!'), "CHARLIE"},
                       {MakeKeyWord(0x30, 'B'), "beta.txt"},
                       {MakeKeyWord(0x0B, '0'), "beta.txt"},
                       {MakeKeyWord(0x1E, 'A'), "ALPHA.ANS"},
                   });
}

// The same initial again goes on through the names with it, from the last back to the first; after
// any other key it is a first press again.
TEST(Browse, TheSameInitialAgainGoesOnToTheNextName) {
  SessionRig s;
  for (const char* name : {"2A", "2B", "ALPHA", "beta", "Bravo", "BX", "cobra"})
    s.AddFile(name, "x");
  ExpectNamesAfter(s, "2A",
                   {
                       {Keys("b")[0], "beta"},
                       {Keys("B")[0], "Bravo"},
                       {Keys("b")[0], "BX"},
                       {Keys("b")[0], "beta"},
                       {key::kDown, "Bravo"},
                       {Keys("b")[0], "beta"},
                       {Keys("c")[0], "cobra"},
                       {Keys("c")[0], "cobra"},
                       {Keys("2")[0], "2A"},
                       {Keys("2")[0], "2B"},
                       {Keys("_")[0], "2B"},
                       {Keys("2")[0], "2A"},
                   });
}

// Home and End go to the first and the last file, PgUp and PgDn ten files back and on, stopping
// at either end.
TEST(Browse, HomeEndPgUpAndPgDnMoveThroughTheList) {
  SessionRig s;
  for (int number = 0; number < 25; ++number) s.AddFile("F" + std::to_string(100 + number), "x");
  const KeyWord home = MakeKeyWord(scan_code::kHome, 0), end = MakeKeyWord(scan_code::kEnd, 0),
                pageUp = MakeKeyWord(scan_code::kPageUp, 0),
                pageDown = MakeKeyWord(scan_code::kPageDown, 0);
  ExpectNamesAfter(s, "F100",
                   {
                       {pageDown, "F110"},
                       {pageDown, "F120"},
                       {pageDown, "F124"},
                       {pageUp, "F114"},
                       {home, "F100"},
                       {pageUp, "F100"},
                       {end, "F124"},
                       {end, "F124"},
                   });
}

TEST(Browse, HelpBoxShowsUntilAKeyWhichIsConsumed) {
  SessionRig s;
  s.AddFile("ART.ANS", WithTrailer("art\x1a", 2));
  s.AddFile("XRAY.ANS", "x");  // "x" closing the box must not jump here
  s.rig.device.ThenType({key::kF1});
  s.rig.device.ThenType(Keys("x"));
  RunBrowse(s);

  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  const VideoMemory& help = screens[1];
  EXPECT_EQ(help.At(79, 12).character, ':');
  EXPECT_EQ(help.At(79, 13).character, '|');
  for (int row = 14; row <= 22; ++row) {
    EXPECT_EQ(CellsText(help, row, 1, 79), kHelpBox[row - 14]) << "row " << row;
    EXPECT_EQ(RowAttributes(help, row, 1, 1), "07");
  }
  EXPECT_EQ(CellsText(help, 23, 1, 79), std::string(79, ' '));
  // The row under the box, which it leaves blank, names the keys added since.
  EXPECT_EQ(ScreenRows(help, 24, 24),
            "  F2 Record   F3 View   F4 Pack list   Alt-U Undo   Right Open pack   Bksp Back\n");
  EXPECT_EQ(ShownName(help), "ART.ANS");

  // Closed and redrawn: the entry's own comment box again, nothing of the help box left.
  const VideoMemory& after = screens[2];
  EXPECT_EQ(ShownName(after), "ART.ANS");
  EXPECT_EQ(CellsText(after, 14, 1, 11), "| comment 1");
  EXPECT_EQ(CellsText(after, 16, 1, 79), kHelpBox[8]);
  for (int row = 17; row <= 24; ++row)
    EXPECT_EQ(CellsText(after, row, 1, 79), std::string(79, ' ')) << "row " << row;
}

TEST(Browse, KeysTypedBehindF1CloseTheHelpBoxAndAreLost) {
  SessionRig s;
  for (const char* name : {"A", "B", "C"}) s.AddFile(name, "x");
  s.rig.device.ThenType({key::kF1, key::kDown, key::kDown});
  RunBrowse(s);
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 2u);  // the help box never waited
  EXPECT_EQ(ShownName(screens[1]), "A");
  EXPECT_EQ(CellsText(screens[1], 14, 1, 79), std::string(79, ' '));
}

TEST(Browse, AltEErasesATrailerAndLeavesOtherFilesUntouched) {
  SessionRig s;
  const std::string kept = "\x1b[1mbright\x1a";
  s.AddFile("A.ANS", WithTrailer(kept, 2));
  s.AddFile("B.ANS", "no trailer here");
  s.rig.device.ThenType({key::kAltE});
  s.rig.device.ThenType({key::kDown});
  s.rig.device.ThenType({key::kAltE});
  RunBrowse(s);
  EXPECT_EQ(s.FileBytes("A.ANS"), kept);
  EXPECT_EQ(s.FileBytes("B.ANS"), "no trailer here");
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(CellsText(screens[0], 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(CellsText(screens[1], 6, 30, 44), "Sauce Not Found");
  EXPECT_EQ(CellsText(screens[1], 14, 1, 79), std::string(79, ' '));
  EXPECT_EQ(CellsText(screens[3], 6, 15, 44), "B.ANS       ...Sauce Not Found");
}

TEST(Browse, OtherFunctionKeysAndAltCombinationsDoNothing) {
  SessionRig s;
  s.AddFile("A.ANS", WithTrailer("art\x1a", 1));
  s.AddFile("B.ANS", "x");
  const std::string before = s.FileBytes("A.ANS");
  // F2-F4 (3Ch-3Eh), Alt-U (16h), Home, End, PgUp, PgDn and Right (4Dh, which opens a pack) are
  // the keys this edition adds.
  const std::uint8_t scanCodes[] = {0x3F, 0x44, 0x85, 0x1E, 0x10, 0x13,
                                    0x2E, 0x4B, 0x53, 0x52, 0xFE};
  for (const std::uint8_t scanCode : scanCodes) s.rig.device.ThenType({MakeKeyWord(scanCode, 0)});
  RunBrowse(s);
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), std::size(scanCodes) + 1);
  for (const VideoMemory& screen : screens) EXPECT_EQ(screen.cells, screens[0].cells);
  EXPECT_EQ(s.FileBytes("A.ANS"), before);
}

TEST(Browse, AltXQuitsLikeEsc) {
  SessionRig s;
  s.AddFile("A", "x");
  s.rig.device.ThenType({key::kAltX, MakeKeyWord(0x1C, 0x0D)});
  Browse(s.session);  // would run out of script if the Enter behind Alt-X were acted on
  EXPECT_EQ(s.rig.device.screensAtWait.size(), 1u);
  EXPECT_FALSE(s.rig.console.KeyAvailable());  // type-ahead discarded on the way out
}

TEST(Browse, CtrlBreakEndsTheProgramAtTheNextDisplay) {
  SessionRig s;
  s.AddFile("A.ANS", "x");
  s.rig.device.ThenBreak();
  try {
    Browse(s.session);
    FAIL() << "Browse returned after Ctrl-Break";
  } catch (const ProgramStopped& stopped) {
    EXPECT_EQ(stopped.exitCode, 255);
  }
  EXPECT_EQ(CellsText(s.rig.video, 6, 15, 29), "A.ANS       ^C.");
  EXPECT_EQ(s.rig.video.cursorRow, 7);
}

}  // namespace
}  // namespace kolvare::testing

namespace kolvare::testing {
namespace {

// Right goes into a pack with its count on row 5 and Backspace back out on it; an empty pack and
// a file that is no archive stay where they are, with a note on row 11.
TEST(Browse, RightOpensAPackAndBackspaceGoesBackOnIt) {
  constexpr KeyWord kRight = MakeKeyWord(scan_code::kRight, 0);
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  s.AddFile("A.ZIP", BuildZip({.members = {{.name = "X.ANS", .content = "x"},
                                           {.name = "Y.ANS", .content = "y"}}}));
  s.AddFile("E.ZIP", BuildZip({}));
  s.AddFile("T.TXT", "text");
  ExpectNamesAfter(s, "A.ZIP",
                   {{kRight, "X.ANS"},
                    {key::kDown, "Y.ANS"},
                    {key::kBackspace, "A.ZIP"},
                    {key::kBackspace, "A.ZIP"},
                    {key::kDown, "E.ZIP"},
                    {kRight, "E.ZIP"},
                    {key::kDown, "T.TXT"},
                    {kRight, "T.TXT"}});
  const auto& screens = s.rig.device.screensAtWait;
  EXPECT_EQ(CellsText(screens[1], 5, 15, 30), "   2 Files Found");
  EXPECT_EQ(CellsText(screens[3], 5, 15, 30), "   3 Files Found");
  EXPECT_EQ(CellsText(screens[6], 11, 11, 33), "The pack holds no files");
  EXPECT_EQ(CellsText(screens[8], 11, 11, 55), "Not a pack: only an archive opens as a folder");
}

// A pack opened says on row 11 what of it was left out, until the next key; a member that could
// not be read says why there while it is shown, and a sound one leaves the row blank.
TEST(Browse, APackAndAMemberUnreadSayWhatIsWrongOnTheNoteRow) {
  constexpr KeyWord kRight = MakeKeyWord(scan_code::kRight, 0);
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  s.AddFile("A.ZIP", BuildZip({.members = {{.name = "BAD.ANS", .content = "bad", .crc = 1},
                                           {.name = "../UP.ANS", .content = "up"},
                                           {.name = "OK.ANS", .content = "ok"}}}));
  ExpectNamesAfter(s, "A.ZIP",
                   {{kRight, "BAD.ANS"}, {key::kDown, "OK.ANS"}, {key::kUp, "BAD.ANS"}});
  const auto& screens = s.rig.device.screensAtWait;
  const auto noteRow = [&screens](std::size_t screen) {
    return CellsText(screens[screen], 11, 11, 59);
  };
  EXPECT_EQ(noteRow(0), std::string(49, ' '));
  EXPECT_EQ(noteRow(1), "1 member left out: see --check                   ");
  EXPECT_EQ(noteRow(2), std::string(49, ' '));
  EXPECT_EQ(noteRow(3), "Not read: its CRC-32 does not match its content  ");
}

}  // namespace
}  // namespace kolvare::testing
