// --strip with the built binary, judged by the bytes on disk: the record and its whole block go,
// the marker in front of them stays; a file without a record is left alone and is no failure, a
// read-only file with a record is reported and left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

RecordFields Declaring(int comments) {
  RecordFields fields;
  fields.comments = static_cast<std::uint8_t>(comments);
  return fields;
}

TEST(StripMode, RemovesRecordAndBlockAndLeavesFilesWithoutARecordAlone) {
  TempDir directory;
  WriteWholeFile(directory / "BLOCK.ANS",
                 "art\x1a" + CommentBlockBytes({"one", "two"}) + RecordBytes(Declaring(2)));
  WriteWholeFile(directory / "LONG.ANS",
                 "art\x1a" + CommentBlockBytes(NumberedLines(150)) + RecordBytes(Declaring(150)));
  // Declares two lines that are not there: only the record goes.
  WriteWholeFile(directory / "NOBLOCK.ANS", "art" + RecordBytes(Declaring(2)));
  WriteWholeFile(directory / "PLAIN.ANS", "plain\x1a");
  WriteWholeFile(directory / "PLAIN-RO.ANS", "plain");
  fs::permissions(directory.Path() / "PLAIN-RO.ANS", fs::perms::owner_read);

  const ProgramResult run = RunProgram({KOLVARE_BINARY, "--strip", "BLOCK.ANS", "LONG.ANS",
                                        "NOBLOCK.ANS", "PLAIN.ANS", "PLAIN-RO.ANS"},
                                       directory.Path().string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(ReadWholeFile(directory / "BLOCK.ANS"), "art\x1a");
  EXPECT_EQ(ReadWholeFile(directory / "LONG.ANS"), "art\x1a");
  EXPECT_EQ(ReadWholeFile(directory / "NOBLOCK.ANS"), "art");
  EXPECT_EQ(ReadWholeFile(directory / "PLAIN.ANS"), "plain\x1a");
  EXPECT_EQ(ReadWholeFile(directory / "PLAIN-RO.ANS"), "plain");
}

TEST(StripMode, AReadOnlyFileWithARecordIsReportedAndKept) {
  TempDir directory;
  const std::string tagged = "art\x1a" + RecordBytes(Declaring(0));
  WriteWholeFile(directory / "RO.ANS", tagged);
  fs::permissions(directory.Path() / "RO.ANS", fs::perms::owner_read | fs::perms::others_read);
  WriteWholeFile(directory / "RW.ANS", tagged);
  const ProgramResult run = RunProgram({KOLVARE_BINARY, "--strip", "RO.ANS", "NONE.ANS", "RW.ANS"},
                                       directory.Path().string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "kolvare: RO.ANS: read-only, left unchanged\n"
            "kolvare: NONE.ANS: file not found\n");
  EXPECT_EQ(ReadWholeFile(directory / "RO.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "RW.ANS"), "art\x1a");
}

}  // namespace
}  // namespace kolvare::testing
