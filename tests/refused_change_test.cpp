// Enter and Alt-E when the change must not be made: the file under the name was swapped after the
// screen showed it and before the key, the file is read-only, or another process holds a lock on
// it. Nothing on disk changes, no typing is taken, the panel shows the file as it now is, and the
// note on row 11 says why until the next key gives the row back as it was. In-process with a
// scripted keyboard, then the real binary under tmux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "app/browser/browser.h"
#include "app/shared/screen_layout.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(200, '\xDB') + "\x1A";
const std::string kChangedNote = "File changed on disk: shown anew, nothing written";
const std::string kHeldNote = "File held by another program: nothing written";
const std::string kReadOnlyNote = "File is read-only: nothing written";

std::string ArtWithRecord(const std::string& title) {
  RecordFields fields = Fields(title, "Author of " + title, "Group", 1);
  return kContent + CommentBlockBytes({"line of " + title}) + RecordBytes(fields);
}

std::string NoteAt(const VideoMemory& video) {
  const std::string note = CellsText(video, 11, 11, 79);
  return note.substr(0, note.find_last_not_of(' ') + 1);
}

// Another program changes what the name ART.ANS leads to: before, the file shown with Title
// "Shown"; after, one with Title "Other".
struct Swap {
  const char* name;
  std::function<void(const fs::path&)> arrange;
  std::function<void(const fs::path&)> apply;
};

void PrintTo(const Swap& swap, std::ostream* out) {
  *out << swap.name;
}

std::vector<Swap> Swaps() {
  return {
      {"LinkRepointed",
       [](const fs::path& d) {
         fs::create_directory(d / "art");
         WriteWholeFile(d / "art/SHOWN.ANS", ArtWithRecord("Shown"));
         WriteWholeFile(d / "art/OTHER.ANS", ArtWithRecord("Other"));
         fs::create_symlink("art/SHOWN.ANS", d / "ART.ANS");
       },
       [](const fs::path& d) {
         fs::remove(d / "ART.ANS");
         fs::create_symlink("art/OTHER.ANS", d / "ART.ANS");
       }},
      {"FileRenamedOverTheName",
       [](const fs::path& d) { WriteWholeFile(d / "ART.ANS", ArtWithRecord("Shown")); },
       [](const fs::path& d) {
         WriteWholeFile(d / "OTHER", ArtWithRecord("Other"));
         fs::rename(d / "OTHER", d / "ART.ANS");
       }},
  };
}

enum class ChangeKey { AltE, Enter };

std::string KeyName(ChangeKey key) {
  return key == ChangeKey::AltE ? "AltE" : "Enter";
}

KeyWord KeyWordOf(ChangeKey key) {
  return key == ChangeKey::AltE ? key::kAltE : key::kEnter;
}

class SwapBeforeTheKeyTest : public ::testing::TestWithParam<std::tuple<Swap, ChangeKey>> {};

// The swap comes while the program waits in front of the painted screen, just before the key.
// Were the edit started, the Esc would end its Title field and the script run out.
TEST_P(SwapBeforeTheKeyTest, TheKeyIsUsedUpAndTheNewFileShownWithTheNote) {
  const auto& [swap, key] = GetParam();
  SessionRig s;
  ShowLogo(s.rig.console);
  swap.arrange(s.directory.Path());
  SortedInsert(s.session.entries.head, NewEntry(s.heap, "ART.ANS"));
  std::map<std::string, std::string> swapped;
  s.rig.device.ThenType({KeyWordOf(key)}, [&] {
    swap.apply(s.directory.Path());
    swapped = DiskState(s.directory.Path());
  });
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);

  EXPECT_EQ(DiskState(s.directory.Path()), swapped);
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(CellsText(screens[0], 8, 11, 15), "Shown");
  EXPECT_EQ(NoteAt(screens[0]), "");
  EXPECT_EQ(ScreenRows(screens[1], 6, 15), R"(  File  :     ART.ANS     ...Sauce Found

  Title : Other                                    Standard Architecture for
  Author: Author of Other                          Universal Comment Extensions
  Group : Group                                    metadata at the end of a file
          File changed on disk: shown anew, nothing written
.-F1 Help --------------------------------------------------------------------:
|                                                                             |
| line of Other                                                               |
`-----------------------------------------------------------------------------'
)");
  EXPECT_EQ(RowAttributes(screens[1], 11, 11, 12), "07 07");
  EXPECT_FALSE(screens[1].CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(RefusedChange, SwapBeforeTheKeyTest,
                         ::testing::Combine(::testing::ValuesIn(Swaps()),
                                            ::testing::Values(ChangeKey::AltE, ChangeKey::Enter)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Then" +
                                  KeyName(std::get<1>(info.param));
                         });

// Row 11 filled with cells of its own beforehand, so that giving the row back is seen to be exact.
void MarkNoteRow(VideoMemory& video) {
  for (int column = 1; column <= VideoMemory::kColumns; ++column)
    video.At(column, 11) = {static_cast<std::uint8_t>('a' + column % 26), 0x1E};
}

// Enter or Alt-E, then "q" (which jumps nowhere) to clear the note, then Esc: the screens at the
// three waits. Had the edit started, "q" would be typed into its Title and the script run out.
std::vector<VideoMemory> PressThenClear(SessionRig& s, ChangeKey key) {
  ShowLogo(s.rig.console);
  MarkNoteRow(s.rig.video);
  s.rig.device.ThenType({KeyWordOf(key)});
  s.rig.device.ThenType({MakeKeyWord(0x10, 'q')});
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  return s.rig.device.screensAtWait;
}

class ReadOnlyFileTest : public ::testing::TestWithParam<std::tuple<bool, ChangeKey>> {};

TEST_P(ReadOnlyFileTest, TheKeyChangesNothingAndTheNoteShowsUntilTheNextKey) {
  const auto& [withRecord, key] = GetParam();
  SessionRig s;
  const std::string bytes = withRecord ? ArtWithRecord("Kept") : kContent;
  s.AddFile("RO.ANS", bytes);
  chmod(s.Path("RO.ANS").c_str(), 0444);
  const std::vector<VideoMemory> screens = PressThenClear(s, key);

  EXPECT_EQ(s.FileBytes("RO.ANS"), bytes);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(ScreenRows(screens[0], 6, 10),
            withRecord ? R"(  File  :     RO.ANS      ...Sauce Found (read-only)

  Title : Kept                                     Standard Architecture for
  Author: Author of Kept                           Universal Comment Extensions
  Group : Group                                    metadata at the end of a file
)"
                       : R"(  File  :     RO.ANS      ...Sauce Not Found (read-only)

  Title : N/A                                      Standard Architecture for
  Author: N/A                                      Universal Comment Extensions
  Group : N/A                                      metadata at the end of a file
)");
  for (const VideoMemory& screen : screens)
    EXPECT_EQ(ScreenRows(screen, 6, 10), ScreenRows(screens[0], 6, 10));
  EXPECT_EQ(CellsText(screens[1], 11, 11, 59), Padded(kReadOnlyNote, 49));
  EXPECT_EQ(RowAttributes(screens[1], 11, 11, 12), "07 07");
  EXPECT_EQ(CellsText(screens[1], 11, 1, 10), CellsText(screens[0], 11, 1, 10));
  EXPECT_EQ(CellsText(screens[1], 11, 60, 80), CellsText(screens[0], 11, 60, 80));
  for (int column = 1; column <= VideoMemory::kColumns; ++column)
    EXPECT_EQ(screens[2].At(column, 11), screens[0].At(column, 11)) << "column " << column;
}

INSTANTIATE_TEST_SUITE_P(RefusedChange, ReadOnlyFileTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(ChangeKey::AltE, ChangeKey::Enter)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "WithRecord"
                                                                      : "WithoutRecord") +
                                  "Then" + KeyName(std::get<1>(info.param));
                         });

// Another program's lock, seen by flock exactly as a second open of the file is here.
TEST(RefusedChange, AFileLockedByAnotherProgramIsLeftAsItWasWithTheNote) {
  for (const ChangeKey key : {ChangeKey::AltE, ChangeKey::Enter}) {
    SCOPED_TRACE(KeyName(key));
    SessionRig s;
    const std::string bytes = ArtWithRecord("Locked");
    s.AddFile("HELD.ANS", bytes);
    const int holder = open(s.Path("HELD.ANS").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    ShowLogo(s.rig.console);
    s.rig.device.ThenType({KeyWordOf(key)});
    if (key == ChangeKey::Enter) s.rig.device.ThenType(Keys("New title\r\r\r"));
    s.rig.device.ThenType({key::kEsc});
    Browse(s.session);
    close(holder);

    EXPECT_EQ(s.FileBytes("HELD.ANS"), bytes);
    const VideoMemory& after = s.rig.device.screensAtWait.back();
    EXPECT_EQ(NoteAt(after), kHeldNote);
    EXPECT_EQ(CellsText(after, 8, 11, 16), "Locked");
  }
}

// The real binary: the swap is made once the pane shows the file, that is while the program waits
// for a key; on a 24-row terminal as well as on 25 rows. Were the edit started, Esc would end its
// Title field instead of the program.
TEST(RefusedChange, TheRealProgramActsOnlyOnTheFileItShowed) {
  for (const Swap& swap : Swaps()) {
    for (const ChangeKey key : {ChangeKey::AltE, ChangeKey::Enter}) {
      SCOPED_TRACE(std::string(swap.name) + " then " + KeyName(key));
      TempDir directory;
      swap.arrange(directory.Path());
      TmuxSession pane(ShellQuoted(KOLVARE_BINARY), {.rows = key == ChangeKey::Enter ? 24 : 25,
                                                     .directory = directory.Path().string()});
      ASSERT_TRUE(pane.WaitForText("Title : Shown"));
      swap.apply(directory.Path());
      const std::map<std::string, std::string> swapped = DiskState(directory.Path());
      pane.SendKeys({key == ChangeKey::AltE ? "M-e" : "Enter"});
      ASSERT_TRUE(pane.WaitForText(kChangedNote));
      EXPECT_EQ(pane.Row(11), "          " + kChangedNote);
      EXPECT_EQ(pane.Row(8).substr(0, 15), "  Title : Other");
      EXPECT_EQ(pane.Row(14).substr(0, 15), "| line of Other");
      pane.SendKeys({"Escape"});
      EXPECT_EQ(pane.WaitForExit(), 0);
      EXPECT_EQ(DiskState(directory.Path()), swapped);
    }
  }
}

TEST(RefusedChange, TheRealProgramLeavesAFileThisTestHoldsLocked) {
  TempDir directory;
  const std::string bytes = ArtWithRecord("Locked");
  WriteWholeFile(directory / "HELD.ANS", bytes);
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), {.directory = directory.Path().string()});
  ASSERT_TRUE(pane.WaitForText("Title : Locked"));
  const int holder = open((directory / "HELD.ANS").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  pane.SendKeys({"M-e"});
  ASSERT_TRUE(pane.WaitForText(kHeldNote));
  pane.SendKeys({"Down"});  // the next key clears the note
  EXPECT_TRUE(PollUntil([&] { return pane.Row(11).empty(); }));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
  close(holder);
  EXPECT_EQ(ReadWholeFile(directory / "HELD.ANS"), bytes);
}

}  // namespace
}  // namespace kolvare::testing
