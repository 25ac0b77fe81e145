// The writing commands for scripts when the disk fails them, with the built binary on a small
// tmpfs: a full disk and a write-protected one. A failed write is reported as "kolvare: PATH:
// reason" on standard error, never as a run-time error on standard output, leaves the file as it
// was, and the other files are still handled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

// A file of exactly two pages ending in a record, so one more byte needs a page.
std::string TwoPages() {
  const std::string record = RecordBytes(RecordFields{});
  return std::string(8192 - record.size() - 1, '\xb1') + "\x1a" + record;
}

void FillTheDisk(const TempDir& directory) {
  const int filler = open((directory / "FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  while (write(filler, "ffffffffffffffff", 16) > 0) {
  }
  while (write(filler, "f", 1) > 0) {
  }
  close(filler);
}

TEST(ScriptFaults, AFullDiskFailsOnlyTheFileThatMustGrow) {
  TempDir directory;
  const ScratchMount disk(directory.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  WriteWholeFile(directory / "GROW.ANS", TwoPages());
  WriteWholeFile(directory / "SAME.ANS", TwoPages());
  FillTheDisk(directory);

  const ProgramResult grow = RunProgram({KOLVARE_BINARY, "--comments-from", "-", "GROW.ANS"},
                                        directory.Path().string(), "a\nb\n");
  EXPECT_EQ(grow.exitCode, 1);
  EXPECT_EQ(grow.out, "");
  EXPECT_EQ(grow.err, "kolvare: GROW.ANS: short write: the disk is full or the file too large\n");
  EXPECT_EQ(ReadWholeFile(directory / "GROW.ANS"), TwoPages());

  const ProgramResult same =
      RunProgram({KOLVARE_BINARY, "--title", "Same length", "SAME.ANS"}, directory.Path().string());
  EXPECT_EQ(same.exitCode, 0) << same.err;
  RecordFields retitled;
  retitled.title = "Same length";
  EXPECT_EQ(ReadWholeFile(directory / "SAME.ANS"),
            TwoPages().substr(0, 8192 - 128) + RecordBytes(retitled));
}

TEST(ScriptFaults, AWriteProtectedDiskIsListedButNeverWritten) {
  TempDir directory;
  ScratchMount disk(directory.Path().string(), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string tagged = "art\x1a" + RecordBytes(RecordFields{});
  WriteWholeFile(directory / "A.ANS", tagged);
  WriteWholeFile(directory / "B.ANS", "plain");
  ASSERT_TRUE(disk.MakeReadOnly());

  for (const char* option : {"--title=New", "--strip"}) {
    const ProgramResult run =
        RunProgram({KOLVARE_BINARY, option, "A.ANS", "B.ANS"}, directory.Path().string());
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_EQ(run.out, "") << option;
    const std::string expected = std::string(option) == "--strip"
                                     ? "kolvare: A.ANS: read-only file system\n"
                                     : "kolvare: A.ANS: read-only file system\n"
                                       "kolvare: B.ANS: read-only file system\n";
    EXPECT_EQ(run.err, expected) << option;
  }
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "B.ANS"), "plain");
  const ProgramResult list = RunProgram({KOLVARE_BINARY, "--list"}, directory.Path().string());
  EXPECT_EQ(list.out, "A.ANS\tTitle\tAuthor\tGroup\t19960704\t0\nB.ANS\t-\n");
}

}  // namespace
}  // namespace kolvare::testing
