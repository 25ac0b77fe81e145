// The built program in tmux, told to end in the middle of a change to a 64 MiB file's trailer: by
// SIGTERM, SIGHUP, SIGINT, SIGUSR1 or SIGALRM from another program, or by its terminal closing
// under it. The test holds the program (ptrace) as it enters the call that changes the file and
// sends the ending then. The change must run to its end first, so the file holds exactly its new
// bytes and no other file appears, and the program then ends with the signal's exit code and the
// shell's terminal modes. A terminal closed while the program merely browses ends it too, with the
// file untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kContentBytes = 64 * 1024 * 1024;

enum class Rewrite { None, Removal, Replacement };
enum class Ending { Signal, TerminalClosed };

struct Case {
  const char* name;
  Rewrite rewrite;
  Ending ending;
  int signal;
  int exitCode;  // with the modes kept; none when the terminal is gone
};

std::string Content() {
  std::string content(kContentBytes, '\xDB');
  for (std::size_t i = 80; i < content.size(); i += 81) content[i] = '\n';
  content.back() = '\x1A';
  return content;
}

std::string Trailer(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  fields.comments = 3;
  return CommentBlockBytes(NumberedLines(3)) + RecordBytes(fields);
}

// Runs `program`, then says on one line whether the shell's modes are exactly as before.
std::string ReportingModes(const std::string& program) {
  return "before=$(stty -g); " + program +
         "; status=$?; if [ \"$(stty -g)\" = \"$before\" ]; then echo \"modes kept, exit "
         "$status\"; else echo \"modes changed, exit $status\"; fi";
}

// Follows the running program from outside and holds it as it enters a given system call: the
// moment the program is inside its change to the file.
class HoldAtCall {
 public:
  explicit HoldAtCall(int pid) : pid_(pid) {
    attached_ = ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD) == 0 &&
                ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0;
    int status;
    if (attached_) waitpid(pid, &status, __WALL);
  }
  ~HoldAtCall() { Release(); }
  HoldAtCall(const HoldAtCall&) = delete;
  HoldAtCall& operator=(const HoldAtCall&) = delete;

  bool Attached() const { return attached_; }
  // Lets the program run until it is about to make the call; false if it ended first.
  bool UntilEntering(long number) {
    for (int signal = 0;;) {
      if (ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) != 0) return false;
      int status;
      if (waitpid(pid_, &status, __WALL) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) {
        return false;
      }
      signal = 0;
      if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
        if (status >> 16 == 0) signal = WSTOPSIG(status);  // a signal, not a tracing event
        continue;
      }
      __ptrace_syscall_info call{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof call, &call) > 0 &&
          call.op == PTRACE_SYSCALL_INFO_ENTRY && static_cast<long>(call.entry.nr) == number) {
        return true;
      }
    }
  }
  void Release() {
    if (attached_) ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
    attached_ = false;
  }

 private:
  int pid_;
  bool attached_ = false;
};

// Gone, or only a zombie waiting for whoever inherited it.
bool ProcessEnded(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  return text.empty() || text.substr(text.rfind(')') + 2, 1) == "Z";
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class RewriteSignalsTest : public ::testing::TestWithParam<Case> {};

TEST_P(RewriteSignalsTest, TheRewriteEndsWholeBeforeTheProgramDoes) {
  const Case& c = GetParam();
  TempDir directory;
  const fs::path art = directory.Path() / "art";
  fs::create_directory(art);
  const std::string content = Content();
  const std::string before = content + Trailer("Title");
  WriteWholeFile((art / "ART.ANS").string(), before);
  const std::string after = c.rewrite == Rewrite::Removal       ? content
                            : c.rewrite == Rewrite::Replacement ? content + Trailer("Retitled")
                                                                : before;

  const std::string program =
      "sh -c " + ShellQuoted("echo $$ >pid; exec " + ShellQuoted(KOLVARE_BINARY) + " art/");
  auto session = std::make_unique<TmuxSession>(ReportingModes(program),
                                               TmuxOptions{.directory = directory.Path().string()});
  ASSERT_TRUE(session->WaitForText("Sauce Found"));
  const int pid = std::stoi(ReadWholeFile(directory / "pid"));

  std::optional<HoldAtCall> hold;
  if (c.rewrite != Rewrite::None) {
    hold.emplace(pid);
    if (!hold->Attached()) GTEST_SKIP() << "the program cannot be traced here";
  }
  if (c.rewrite == Rewrite::Removal) session->SendKeys({"M-e"});
  if (c.rewrite == Rewrite::Replacement) {
    session->SendKeys({"Enter"});
    session->Type("Retitled");
    session->SendKeys({"Enter", "Enter", "Enter"});
  }
  if (hold) {
    ASSERT_TRUE(hold->UntilEntering(c.rewrite == Rewrite::Removal ? SYS_ftruncate : SYS_pwrite64))
        << "the change never began";
  }
  if (c.ending == Ending::Signal) {
    ASSERT_EQ(kill(pid, c.signal), 0);
  } else {
    session.reset();  // the tmux server goes, and the terminal with it
  }
  if (hold) hold->Release();

  if (c.ending == Ending::Signal) {
    EXPECT_TRUE(session->WaitForText("modes kept, exit " + std::to_string(c.exitCode)))
        << session->Row(14);
  } else {
    EXPECT_TRUE(PollUntil([&] { return ProcessEnded(pid); })) << "still running without a terminal";
  }
  // Compared as a whole: a printed difference of two 64 MiB texts would swamp any machine.
  const std::string left = Bytes(art / "ART.ANS");
  EXPECT_TRUE(left == after) << "the file holds " << left.size() << " bytes, not its new "
                             << after.size() << (left == before ? " (it is the old file)" : "");
  EXPECT_EQ(fs::directory_iterator(art)->path(), art / "ART.ANS") << "another file appeared";
}

INSTANTIATE_TEST_SUITE_P(
    RewriteSignals, RewriteSignalsTest,
    ::testing::Values(
        Case{"TermDuringRemoval", Rewrite::Removal, Ending::Signal, SIGTERM, 143},
        Case{"HangUpDuringReplacement", Rewrite::Replacement, Ending::Signal, SIGHUP, 129},
        Case{"InterruptDuringRemoval", Rewrite::Removal, Ending::Signal, SIGINT, 255},
        Case{"UserSignalDuringReplacement", Rewrite::Replacement, Ending::Signal, SIGUSR1, 138},
        Case{"AlarmDuringRemoval", Rewrite::Removal, Ending::Signal, SIGALRM, 142},
        Case{"TerminalClosedDuringRemoval", Rewrite::Removal, Ending::TerminalClosed, 0, 0},
        Case{"TerminalClosedDuringReplacement", Rewrite::Replacement, Ending::TerminalClosed, 0, 0},
        Case{"TerminalClosedWhileBrowsing", Rewrite::None, Ending::TerminalClosed, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvare::testing
