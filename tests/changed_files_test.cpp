// Files changed by another program while the browser shows them: shrunk, cut into the record,
// removed, replaced by a directory or a FIFO, made read-only, or given another record. The next
// display shows what it finds, and Alt-E and Enter on the changed entry harm nothing; a file that
// shrinks after a trailer operation opened and measured it ends the program with run-time error
// 100, never with a crash or a wrong record. Last, the same changes under the real binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/browser.h"
#include "app/record_panel.h"
#include "tests/support/file_names.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/tmux_session.h"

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

// The display pass runs in a child that this test traces; when the child's n-th read enters the
// kernel (the file open and measured), the test cuts the file to 50 bytes, as another program
// could at that moment. Each read must then end the program with run-time error 100.
class ShrunkAtReadTest : public ::testing::TestWithParam<int> {};

TEST_P(ShrunkAtReadTest, EndsTheProgramWithRunTimeError100) {
  SessionRig s;
  RecordFields fields;
  fields.comments = 3;
  s.AddFile("ART.ANS", kContent + CommentBlockBytes(NumberedLines(3)) + RecordBytes(fields));
  const std::string path = s.Path("ART.ANS");
  int message[2];
  ASSERT_EQ(pipe(message), 0);

  const pid_t child = fork();
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(77);
    raise(SIGSTOP);
    try {
      ShowEntry(s.session, *s.session.entries.head);
    } catch (const ProgramStopped& stopped) {
      [[maybe_unused]] const ssize_t n =
          write(message[1], stopped.message.data(), stopped.message.size());
      _exit(stopped.exitCode);
    }
    _exit(0);
  }
  close(message[1]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "ptrace is not allowed";
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int reads = 0;
  for (int signal = 0;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, signal);
    waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
    __ptrace_syscall_info call{};
    if (signal == 0 && ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) > 0 &&
        call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_read &&
        ++reads == GetParam()) {
      truncate(path.c_str(), 50);
    }
  }
  char text[128] = {};
  [[maybe_unused]] const ssize_t n = read(message[0], text, sizeof text - 1);
  close(message[0]);

  ASSERT_GE(reads, GetParam()) << "the pass made fewer reads";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 100);
  EXPECT_EQ(std::string(text).substr(0, 21), "Runtime error 100 at ");
}

// The record in HasSauce; the record, the "COMNT" id and the lines in ReadSauce.
INSTANTIATE_TEST_SUITE_P(ChangedFiles, ShrunkAtReadTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Read" + std::to_string(info.param); });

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
