// --apply between its check and its write: the objects come through a pipe, so the run checks the
// first one and then waits for the rest; the test, following the run system call by system call,
// has another program rename a file over the path at each point from that wait to the end. The
// write must reach only the file that was checked, or no file at all, and say so.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/commands/script_command.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(300, '\xB1') + "\x1A";

std::string Art(const std::string& title, int lines) {
  return kContent + CommentBlockBytes(NumberedLines(lines)) +
         RecordBytes(Fields(title, "Author", "Group", lines));
}

struct Outcome {
  bool traced = false;
  bool renamed = false;
  std::string report;  // the status, then what went to the error stream
};

// One run of `--apply -` on `{"path":"ART.ANS","comments":[]}`, the standard input a pipe that
// holds that line and ends once the run waits for the next: another program renames OTHER over
// ART.ANS `later` stops after the run began that wait (0: as it begins it).
Outcome ApplyWithRenameAt(const TempDir& directory, int later) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  const std::string object = "{\"path\":\"" + directory / "ART.ANS" + "\",\"comments\":[]}\n";
  if (write(pipeEnds[1], object.data(), object.size()) != static_cast<ssize_t>(object.size()))
    throw std::runtime_error("write failed");
  int inputReads = 0;
  int waitBegan = -1;
  Outcome outcome;
  const TracedResult run = RunTraced(
      [&] {
        dup2(pipeEnds[0], STDIN_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::ostringstream out, err;
        const FixedClock clock;
        const std::optional<int> status = RunScriptCommand({"--apply", "-"}, {out, err}, clock);
        std::printf("%d %s", status.value_or(-1), err.str().c_str());
      },
      [&](const SystemCallStop& stop) {
        if (stop.entering && stop.number == SYS_read && stop.arguments[0] == STDIN_FILENO &&
            ++inputReads == 2) {
          waitBegan = stop.index;
          close(pipeEnds[1]);
        }
        if (waitBegan >= 0 && stop.index == waitBegan + later) {
          fs::rename(directory / "OTHER", directory / "ART.ANS");
          outcome.renamed = true;
        }
        return AtStop::Continue;
      });
  close(pipeEnds[0]);
  if (waitBegan < 0) close(pipeEnds[1]);
  outcome.traced = run.traced;
  outcome.report = run.output;
  return outcome;
}

TEST(ApplyMode, AFileRenamedOverThePathAfterTheCheckIsNeverWritten) {
  bool refused = false;
  bool written = false;
  for (int later = 0;; ++later) {
    SCOPED_TRACE("renamed " + std::to_string(later) + " stops into the wait");
    TempDir directory;
    WriteWholeFile(directory / "ART.ANS", Art("Checked", 3));
    WriteWholeFile(directory / "OTHER", Art("Other", 40));
    fs::create_hard_link(directory / "ART.ANS", directory / "CHECKED");  // once renamed over
    const Outcome run = ApplyWithRenameAt(directory, later);
    if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
    if (!run.renamed) break;  // the run was over
    EXPECT_EQ(ReadWholeFile(directory / "ART.ANS"), Art("Other", 40));
    const std::string checked = ReadWholeFile(directory / "CHECKED");
    if (run.report == "0 ") {
      written = true;
      EXPECT_EQ(checked, kContent + RecordBytes(Fields("Checked", "Author", "Group", 0)));
    } else {
      refused = true;
      EXPECT_EQ(run.report, "1 kolvare: " + directory / "ART.ANS" +
                                ": changed by another program, left unchanged\n");
      EXPECT_EQ(checked, Art("Checked", 3));
    }
  }
  EXPECT_TRUE(refused);  // the rename came before the write opened the path
  EXPECT_TRUE(written);  // it came after: the write went on to the file already open
}

}  // namespace
}  // namespace kolvare::testing
