// Listing and checking on many workers give, byte for byte, what one worker gives: a tree of
// 10,000 files with hostile names (line ends, tabs, escapes, bytes that are not UTF-8, wildcards,
// backslashes, leading dashes, names that differ only in case, the longest names there are), with
// and without records, clean and faulty, and paths that select nothing among the operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kDirectories = 16;

const std::vector<std::string> kHostile = {
    "line\nend",   "tab\there",   "esc\x1b[31mred", "not\xff\xfeutf8",
    "star*and?",   "back\\slash", "-dash",          " space ",
    "caf\xc3\xa9", "CASE",        "case",           std::string(240, 'L'),
};

// Every kind of trailer the doctor judges, in turn.
std::string Bytes(int number) {
  RecordFields fields = Fields("Piece " + std::to_string(number), "Artist", "Group");
  fields.fileSize = 3;
  switch (number % 6) {
    case 0:
      return "art";
    case 1:
      return "art\x1a" + RecordBytes(fields);
    case 2:
      fields.fileSize = 99;
      return "art" + RecordBytes(fields);
    case 3:
      fields.comments = 2;
      return "art\x1a" + CommentBlockBytes({"one", "two"}) + RecordBytes(fields);
    case 4:
      fields.comments = 3;
      fields.flags = 0x1f;
      return "art\x1a" + RecordBytes(fields);
    default:
      fields.title = "Caf\xc3\xa9";
      fields.date = "1996";
      return "art\x1a" + RecordBytes(fields) + RecordBytes(fields);
  }
}

void MakeTree(const fs::path& root) {
  std::vector<fs::path> directories;
  for (int index = 0; index < kDirectories; ++index) {
    const std::string name =
        kHostile[index % kHostile.size()].substr(0, 60) + std::to_string(index);
    fs::path directory = index < kDirectories / 2 ? root / name : directories[index - 8] / name;
    fs::create_directories(directory);
    directories.push_back(directory);
  }
  for (int number = 0; number < kFiles; ++number) {
    const std::string& hostile = kHostile[number % kHostile.size()];
    const std::string name = hostile.substr(0, 230) + std::to_string(number) + ".ans";
    WriteWholeFile((directories[number % kDirectories] / name).string(), Bytes(number));
  }
}

class OrderedWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TempDir;
    MakeTree(tree_->Path());
  }
  static void TearDownTestSuite() { delete tree_; }
  static TempDir* tree_;
};
TempDir* OrderedWalkTest::tree_ = nullptr;

TEST_F(OrderedWalkTest, ManyWorkersGiveExactlyWhatOneGives) {
  const std::vector<std::vector<std::string>> commands = {
      {"--list", "-r", "--json"},
      {"--list", "-r", "nowhere/", "."},
      {"--check", "-r", "--json", ".", "NOSUCH.ANS"},
      {"--check", "-r"},
  };
  for (const std::vector<std::string>& arguments : commands) {
    std::vector<ProgramResult> runs;
    for (const char* jobs : {"1", "8", "3"}) {
      std::vector<std::string> command = {KOLVARE_BINARY, arguments.front(), "-j", jobs};
      command.insert(command.end(), arguments.begin() + 1, arguments.end());
      runs.push_back(RunProgram(command, tree_->Path().string()));
    }
    const std::string what = arguments.front() + " " + arguments.back();
    ASSERT_GE(std::count(runs[0].out.begin(), runs[0].out.end(), '\n'), kFiles / 2) << what;
    for (const ProgramResult& run : runs) {
      EXPECT_TRUE(run.out == runs[0].out) << what;
      EXPECT_EQ(run.err, runs[0].err) << what;
      EXPECT_EQ(run.exitCode, runs[0].exitCode) << what;
    }
  }
}

}  // namespace
}  // namespace kolvare::testing
