// Files changed by another program while the browser shows them: shrunk, cut into the record,
// removed, replaced by a directory or a FIFO, made read-only, or given a record. The next display
// shows what it finds, and Alt-E and Enter on the changed entry harm nothing; a file that shrinks
// between the size a trailer operation measured and its read ends the program with run-time
// error 100, never with a crash or a wrong record. Last, the same changes under the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/browser.h"
#include "app/record_panel.h"
#include "tests/support/file_names.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(300, '\xB0') + "\x1A";

std::string ArtWithRecord(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  return kContent + RecordBytes(fields);
}

std::string Status(const VideoMemory& video) {
  return CellsText(video, 6, 30, 44);
}

// The file after Alt-E and an edit with three Enters: as it was (it cannot be opened), gone, the
// bytes it had then 1Ah and a completed record, or its new record rewritten after what it kept.
enum class After { Unchanged, Gone, MarkerAndNewRecord, RecordRemadeFromTheShownOne };

struct Change {
  const char* name;
  std::function<void(const std::string& path)> apply;
  const char* status;  // row 6, columns 30-44, on the next display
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
      {"MadeReadOnly", [](const std::string& p) { chmod(p.c_str(), 0444); }, "Sauce Not Found",
       After::Unchanged},
      {"RecordReplacedByAnother",
       [](const std::string& p) { WriteWholeFile(p, ArtWithRecord("Another title")); },
       "Sauce Found    ", After::RecordRemadeFromTheShownOne},
  };
}

class ChangedFileTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedFileTest, TheNextDisplayShowsWhatItFindsAndTheKeysHarmNothing) {
  const Change& change = GetParam();
  SessionRig s;
  s.AddFile("ART.ANS", ArtWithRecord("Shown title"));
  const std::string path = s.Path("ART.ANS");
  ShowEntry(s.session, *s.session.entries.head);
  ASSERT_EQ(Status(s.rig.video), "Sauce Found    ");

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
  if (std::string(change.status) == "Sauce Found    ") {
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

// Another program keeps cutting the file to 50 bytes and filling it again while the panel shows it
// over and over. A pass that measured the long file and then finds it short must end the program
// with run-time error 100; every other pass shows one of the two states whole.
TEST(ChangedFiles, AFileShrinkingBetweenItsSizeAndItsReadEndsWithRunTimeError100) {
  SessionRig s;
  const std::string full = ArtWithRecord("Whole");
  s.AddFile("ART.ANS", full);
  const std::string path = s.Path("ART.ANS");
  ShowEntry(s.session, *s.session.entries.head);  // the record later passes may keep showing

  std::atomic<bool> done{false};
  std::thread otherProgram([&] {
    while (!done) {
      truncate(path.c_str(), 50);
      WriteWholeFile(path, full);
    }
  });
  int stops = 0;
  int found = 0;
  int notFound = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stops == 0 && std::chrono::steady_clock::now() < deadline) {
    try {
      ShowEntry(s.session, *s.session.entries.head);
      const std::string status = Status(s.rig.video);
      if (status == "Sauce Found    ") {
        ++found;
        EXPECT_EQ(CellsText(s.rig.video, 8, 11, 15), "Whole");
      } else {
        ++notFound;
        EXPECT_EQ(status, "Sauce Not Found");
      }
    } catch (const ProgramStopped& stopped) {
      ++stops;
      EXPECT_EQ(stopped.exitCode, 100);
      EXPECT_EQ(stopped.message.substr(0, 21), "Runtime error 100 at ");
    }
  }
  done = true;
  otherProgram.join();
  EXPECT_EQ(stops, 1) << "no pass met the file shrinking under it (" << found << " found, "
                      << notFound << " not)";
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
