// Files changed by another program while the browser shows them: shrunk, cut into the record,
// removed, replaced by a directory or a FIFO, made read-only, or given another record; between
// two displays, between a display and the key acting on it, while an edit is typed, and at every
// system call of a display. The next display shows what it finds and nothing on disk is harmed;
// a file that shrinks after the display opened and measured it ends the program with run-time
// error 100, never with a crash or a wrong record. Last, the same changes under the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "app/browser/browser.h"
#include "app/browser/record_panel.h"
#include "tests/support/file_names.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/tmux_session.h"
#include "tests/support/traced_child.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(300, '\xB0') + "\x1A";

std::string ArtWithRecord(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  return kContent + RecordBytes(fields);
}

// Row 6 after the name and "...", without trailing blanks.
std::string Status(const VideoMemory& video) {
  const std::string status = CellsText(video, 6, 30, 56);
  return status.substr(0, status.find_last_not_of(' ') + 1);
}

std::string NoteRow(const VideoMemory& video) {
  const std::string note = RowText(video, 11);
  return note.substr(0, note.find_last_not_of(' ') + 1);
}

const std::string kChangedNote = "          File changed on disk: shown anew, nothing written";
const std::string kReadOnlyNote = "          File is read-only: nothing written";

// The file after Alt-E and an edit with three Enters: as it was (it cannot be opened), gone, the
// bytes it had then 1Ah and a completed record, or its new record rewritten after what it kept.
enum class After { Unchanged, Gone, MarkerAndNewRecord, RecordRemadeFromTheShownOne };

struct Change {
  const char* name;
  std::function<void(const std::string& path)> apply;
  const char* status;  // row 6 after "...", on the next display
  After afterKeys;
};

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

void Replace(const std::string& path, const std::function<void()>& make) {
  fs::remove(path);
  make();
}

std::vector<Change> Changes() {
  return {
      {"ShrunkBelowARecord", [](const std::string& p) { fs::resize_file(p, 100); },
       "Sauce Not Found", After::MarkerAndNewRecord},
      {"CutIntoTheRecord", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 64); },
       "Sauce Not Found", After::MarkerAndNewRecord},
      {"Removed", [](const std::string& p) { fs::remove(p); }, "Sauce Not Found", After::Gone},
      {"ReplacedByADirectory",
       [](const std::string& p) { Replace(p, [&] { fs::create_directory(p); }); },
       "Sauce Not Found", After::Unchanged},
      {"ReplacedByAFifo",
       [](const std::string& p) { Replace(p, [&] { mkfifo(p.c_str(), 0644); }); },
       "Sauce Not Found", After::Unchanged},
      {"MadeReadOnly", [](const std::string& p) { chmod(p.c_str(), 0444); },
       "Sauce Found (read-only)", After::Unchanged},
      {"RecordReplacedByAnother",
       [](const std::string& p) { WriteWholeFile(p, ArtWithRecord("Another title")); },
       "Sauce Found", After::RecordRemadeFromTheShownOne},
  };
}

class ChangedFileTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedFileTest, TheNextDisplayShowsWhatItFindsAndTheKeysHarmNothing) {
  const Change& change = GetParam();
  SessionRig s;
  s.AddFile("ART.ANS", ArtWithRecord("Shown title"));
  const std::string path = s.Path("ART.ANS");
  ShowEntry(s.session, *s.session.entries.head);
  ASSERT_EQ(Status(s.rig.video), "Sauce Found");

  change.apply(path);
  struct stat before {};
  lstat(path.c_str(), &before);
  const std::string bytesBefore = fs::is_regular_file(path) ? s.FileBytes("ART.ANS") : "";
  s.rig.device.ThenType({key::kAltE});
  s.rig.device.ThenType({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);

  ASSERT_GE(s.rig.device.screensAtWait.size(), 1u);
  EXPECT_EQ(Status(s.rig.device.screensAtWait[0]), change.status);
  if (std::string(change.status) == "Sauce Found") {
    EXPECT_EQ(CellsText(s.rig.device.screensAtWait[0], 8, 11, 23), "Another title");
  }
  struct stat after {};
  const bool exists = lstat(path.c_str(), &after) == 0;
  switch (change.afterKeys) {
    case After::Gone:
      EXPECT_FALSE(exists);
      break;
    case After::Unchanged:
      ASSERT_TRUE(exists);
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
      if (S_ISREG(after.st_mode) && (after.st_mode & S_IWUSR) == 0) {
        EXPECT_EQ(s.FileBytes("ART.ANS"), bytesBefore);
      }
      break;
    case After::MarkerAndNewRecord:
      ASSERT_TRUE(exists);
      EXPECT_EQ(s.FileBytes("ART.ANS").substr(0, bytesBefore.size() + 6),
                bytesBefore + "\x1ASAUCE");
      EXPECT_EQ(s.FileBytes("ART.ANS").size(), bytesBefore.size() + 1 + 128);
      break;
    case After::RecordRemadeFromTheShownOne:
      // Alt-E took the other program's record away; the edit made it again from what was shown.
      ASSERT_TRUE(exists);
      EXPECT_EQ(s.FileBytes("ART.ANS").substr(0, kContent.size() + 20),
                kContent + "SAUCE00Another title");
      EXPECT_EQ(s.FileBytes("ART.ANS").size(), kContent.size() + 128);
      break;
  }
  EXPECT_EQ(FileNames(s.directory).size(), change.afterKeys == After::Gone ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(ChangedFiles, ChangedFileTest, ::testing::ValuesIn(Changes()),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program acts between the display and the key (Alt-E), or while the user types an edit
// (the Enters): the name re-pointed, another file renamed over it, a second Kolvare giving the file
// a record, a file writable when shown made read-only. Nothing already on disk is harmed, a note
// says why, and the next display shows the file as it now is.
struct Interference {
  const char* name;
  std::function<void(SessionRig&)> arrange;  // B.ANS, the second entry, is the one acted on
  std::function<void(SessionRig&)> change;
  const char* statusAfter;  // row 6 after "...", and the Title, on the next display
  const char* titleAfter;
  std::string noteAfterAltE;  // row 11: Alt-E on a file shown without a record does nothing
  std::string noteAfterEdit;
};

void PrintTo(const Interference& interference, std::ostream* out) {
  *out << interference.name;
}

std::string ArtWithLinesAndRecord(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  fields.author = "Author of " + title;
  fields.comments = 2;
  return kContent + CommentBlockBytes(NumberedLines(2)) + RecordBytes(fields);
}

std::vector<Interference> Interferences() {
  const std::string text(980, 't');
  return {
      {"NameRepointedToAnotherFile",
       [](SessionRig& s) {
         fs::create_directories(s.directory.Path() / "a");
         fs::create_directories(s.directory.Path() / "b");
         WriteWholeFile(s.Path("a/X.ANS"), ArtWithLinesAndRecord("X"));
         WriteWholeFile(s.Path("b/Y.TXT"), std::string(980, 'y'));
         fs::remove(s.Path("B.ANS"));
         fs::create_symlink("a/X.ANS", s.Path("B.ANS"));
       },
       [](SessionRig& s) {
         fs::remove(s.Path("B.ANS"));
         fs::create_symlink("b/Y.TXT", s.Path("B.ANS"));
       },
       "Sauce Not Found", "N/A", kChangedNote, kChangedNote},
      {"AFileWithoutRecordRenamedOverIt",
       [](SessionRig& s) { WriteWholeFile(s.Path("B.ANS"), ArtWithLinesAndRecord("B")); },
       [text](SessionRig& s) {
         WriteWholeFile(s.Path("TEXT"), text);
         fs::rename(s.Path("TEXT"), s.Path("B.ANS"));
       },
       "Sauce Not Found", "N/A", kChangedNote, kChangedNote},
      {"AnotherVersionRenamedOverIt",
       [](SessionRig& s) { WriteWholeFile(s.Path("B.ANS"), ArtWithLinesAndRecord("B")); },
       [](SessionRig& s) {
         WriteWholeFile(s.Path("VERSION"), ArtWithRecord("Their version"));
         fs::rename(s.Path("VERSION"), s.Path("B.ANS"));
       },
       "Sauce Found", "Their version", kChangedNote, kChangedNote},
      {"ARecordGivenInPlace", [](SessionRig& s) { WriteWholeFile(s.Path("B.ANS"), kContent); },
       [](SessionRig& s) { WriteWholeFile(s.Path("B.ANS"), ArtWithRecord("From two")); },
       "Sauce Found", "From two", "", kChangedNote},
      {"WritableWhenShownReadOnlyWhenWritten",
       [](SessionRig& s) { WriteWholeFile(s.Path("B.ANS"), ArtWithLinesAndRecord("B")); },
       [](SessionRig& s) { chmod(s.Path("B.ANS").c_str(), 0444); }, "Sauce Found (read-only)", "B",
       kReadOnlyNote, kReadOnlyNote},
  };
}

enum class KeysPressed { AltE, EnterAndTyping };

class InterferenceTest : public ::testing::TestWithParam<std::tuple<Interference, KeysPressed>> {};

TEST_P(InterferenceTest, NothingOnDiskIsHarmedAndTheNextDisplayShowsTheFileAsItIs) {
  const auto& [interference, keys] = GetParam();
  SessionRig s;
  s.AddFile("A.ANS", ArtWithLinesAndRecord("A"));  // shown first: its record and lines are loaded
  s.AddFile("B.ANS", "");
  interference.arrange(s);
  std::map<std::string, std::string> changed;
  const auto change = [&] {
    interference.change(s);
    changed = DiskState(s.directory.Path());
  };
  s.rig.device.ThenType({key::kDown});
  if (keys == KeysPressed::AltE) {
    s.rig.device.ThenTypeAtTheLook({key::kAltE}, change);
  } else {
    s.rig.device.ThenType({key::kEnter});
    s.rig.device.ThenType(Keys("From one\r"));
    s.rig.device.ThenType(Keys("\r\r"), change);
  }
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);

  EXPECT_EQ(DiskState(s.directory.Path()), changed);
  const VideoMemory& next = s.rig.device.screensAtWait.back();
  EXPECT_EQ(Status(next), interference.statusAfter);
  EXPECT_EQ(CellsText(next, 8, 11, 45), Padded(interference.titleAfter, 35));
  EXPECT_EQ(NoteRow(next),
            keys == KeysPressed::AltE ? interference.noteAfterAltE : interference.noteAfterEdit);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedFiles, InterferenceTest,
    ::testing::Combine(::testing::ValuesIn(Interferences()),
                       ::testing::Values(KeysPressed::AltE, KeysPressed::EnterAndTyping)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == KeysPressed::AltE ? "ThenAltE" : "WhileTypingAnEdit");
    });

// The display pass runs in a child that this test traces; as the pass enters its read of the file
// (opened and measured), the test cuts the file to 50 bytes, as another program could at that
// moment. The read must then end the program with run-time error 100.
TEST(ChangedFiles, AFileCutShortAsItIsReadEndsWithRunTimeError100) {
  SessionRig s;
  s.AddFile("ART.ANS", ArtWithLinesAndRecord("Cut"));
  const std::string path = s.Path("ART.ANS");
  int reads = 0;
  const TracedResult run = RunTraced(
      [&] {
        try {
          ShowEntry(s.session, *s.session.entries.head);
        } catch (const ProgramStopped& stopped) {
          std::fputs(stopped.message.c_str(), stdout);
          std::fflush(stdout);
          _exit(stopped.exitCode);
        }
      },
      [&](const SystemCallStop& stop) {
        if (stop.entering && stop.number == SYS_pread64 && reads++ == 0) truncate(path.c_str(), 50);
        return AtStop::Continue;
      });
  if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
  ASSERT_GE(reads, 1) << "the display never read the file";
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_EQ(run.output.substr(0, 21), "Runtime error 100 at ");
}

// B is shown after A. At every point of B's display another program makes B read-only or puts a
// file without a record in its place: B then shows as it was or as it became, never with A's data.
TEST(ChangedFiles, AFileChangedDuringItsDisplayNeverShowsAnotherFilesData) {
  const std::vector<std::pair<const char*, std::function<void(SessionRig&)>>> changes = {
      {"made read-only", [](SessionRig& s) { chmod(s.Path("B.ANS").c_str(), 0444); }},
      {"text renamed over it",
       [](SessionRig& s) {
         WriteWholeFile(s.Path("TEXT"), std::string(980, 't'));
         fs::rename(s.Path("TEXT"), s.Path("B.ANS"));
       }},
  };
  for (const auto& [name, change] : changes) {
    for (int at = 0;; ++at) {
      SCOPED_TRACE(std::string(name) + " at stop " + std::to_string(at));
      SessionRig s;
      s.AddFile("A.ANS", ArtWithLinesAndRecord("A"));
      s.AddFile("B.ANS", kContent + RecordBytes(RecordFields{}));
      const TracedResult run = RunTraced(
          [&] {
            ShowEntry(s.session, *s.session.entries.head);
            ShowEntry(s.session, *s.session.entries.head->next);
            const VideoMemory& video = s.rig.video;
            std::printf("%s|%s|%s", Status(video).c_str(), CellsText(video, 8, 11, 45).c_str(),
                        CellsText(video, 14, 1, 20).c_str());
          },
          [&](const SystemCallStop& stop) {
            if (stop.index == at) change(s);
            return AtStop::Continue;
          });
      if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
      ASSERT_EQ(run.exitCode, 0);
      const std::string blank(20, ' ');
      EXPECT_TRUE(run.output == "Sauce Found|" + Padded("Title", 35) + "|" + blank ||
                  run.output == "Sauce Found (read-only)|" + Padded("Title", 35) + "|" + blank ||
                  run.output == "Sauce Not Found|" + Padded("N/A", 35) + "|" + blank)
          << run.output;
      if (at >= run.stops) break;
    }
  }
}

// The real binary, with another program changing the files between two keys.
TEST(ChangedFiles, TheRealProgramShowsWhatItFindsAndEndsNormally) {
  TempDir directory;
  WriteWholeFile(directory / "A.ANS", ArtWithRecord("First"));
  WriteWholeFile(directory / "B.ANS", ArtWithRecord("Second"));
  TmuxSession session(ShellQuoted(KOLVARE_BINARY), {.directory = directory.Path().string()});
  ASSERT_TRUE(session.WaitForText("Sauce Found"));

  fs::remove(directory.Path() / "A.ANS");
  fs::create_directory(directory.Path() / "A.ANS");
  session.SendKeys({"Up"});  // stays on A.ANS: one more display
  ASSERT_TRUE(session.WaitForText("Sauce Not Found"));
  session.SendKeys({"M-e", "Enter", "Enter", "Enter", "Enter", "Down"});
  ASSERT_TRUE(session.WaitForText("Second"));

  fs::resize_file(directory.Path() / "B.ANS", 10);
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitForText("Sauce Not Found"));
  fs::remove(directory.Path() / "B.ANS");
  session.SendKeys({"Down", "M-e", "Enter", "Enter", "Enter", "Enter", "Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(fs::is_directory(directory.Path() / "A.ANS"));
  EXPECT_FALSE(fs::exists(directory.Path() / "B.ANS"));
}

}  // namespace
}  // namespace kolvare::testing
