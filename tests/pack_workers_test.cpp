// Members of many packs read by many workers at once: each worker thread has a descriptor table
// of its own, so an archive that one worker opened must never be read through its descriptor by
// another. More packs than are kept at once, so the workers open some of them again; members
// large enough to keep several workers busy together. The race shows only now and then, so the
// listing is run three times.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace kolvare {
namespace {

using testing::ProgramResult;
using testing::RunCommand;
using testing::RunProgram;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteWholeFile;

constexpr int kPacks = 200;
constexpr int kMembers = 30;

std::string MemberName(int member) {
  return "ART" + std::to_string(10 + member) + ".ANS";
}

// Text that Deflate cannot make much smaller, so decoding it takes a while.
std::string Scribble(std::mt19937& random, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += static_cast<char>('!' + random() % 90);
  return text;
}

TEST(PackWorkersTest, EveryMemberOfEveryPackIsReadOnEightWorkers) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "in");
  std::filesystem::create_directories(dir.Path() / "tree");
  std::mt19937 random(27);
  std::string names;
  for (int member = 0; member < kMembers; ++member) {
    const std::string name = "in/" + MemberName(member);
    WriteWholeFile(dir / name, Scribble(random, 2500 + 130 * static_cast<std::size_t>(member)));
    names += " " + MemberName(member);
  }
  const std::string in = (dir.Path() / "in").string();
  ASSERT_EQ(RunProgram({KOLVARE_BINARY, "--title", "Piece", "in"}, dir.Path().string()).exitCode,
            0);
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(in) + " && zip -q ../PACK.ZIP" + names).exitCode, 0);
  for (int pack = 0; pack < kPacks; ++pack) {
    std::filesystem::copy_file(
        dir.Path() / "PACK.ZIP",
        dir.Path() / "tree" / ("PACK" + std::to_string(100 + pack) + ".ZIP"));
  }

  for (int run = 0; run < 3; ++run) {
    const ProgramResult list =
        RunProgram({KOLVARE_BINARY, "--list", "-r", "-j", "8", "tree"}, dir.Path().string());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    ASSERT_EQ(list.err, "");
    // Each line up to its Title: the record's date is the day the titles were set.
    std::istringstream lines(list.out);
    std::string line;
    for (int pack = 0; pack < kPacks; ++pack) {
      for (int member = 0; member < kMembers; ++member) {
        const std::string start =
            "tree/PACK" + std::to_string(100 + pack) + ".ZIP/" + MemberName(member) + "\tPiece\t";
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_TRUE(line.starts_with(start)) << line;
      }
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
  }
}

}  // namespace
}  // namespace kolvare
