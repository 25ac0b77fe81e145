// A descending walk that reads directories ahead on threads of its own reports exactly what the
// plain walk reports, in the same order: files before subdirectories, names in the browser's
// order, a directory reached twice entered once, a link to a directory never entered, an
// unreadable operand reported at its turn.
#include "catalogue/path_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Walked(const std::vector<std::string>& paths, int readers) {
  std::vector<std::string> seen;
  WalkPaths(
      paths, Descent::Subdirectories, [&](const std::string& path) { seen.push_back(path); },
      [&](const std::string& path, std::string_view reason) {
        seen.push_back(path + ": " + std::string(reason));
      },
      readers);
  return seen;
}

TEST(PathWalkTest, ReadingAheadKeepsTheWalksOrder) {
  TempDir tree;
  const fs::path root = tree.Path();
  for (const char* directory : {"b", "A/z", "A/y/deep", "c"})
    fs::create_directories(root / directory);
  for (const char* file : {"b/2.ans", "b/1.ans", "A/one", "A/z/x", "A/y/deep/last", "top", "c/f"})
    WriteWholeFile((root / file).string(), "art");
  fs::create_directory_symlink(root / "A", root / "c" / "link");
  const std::string base = root.string() + "/";
  const std::vector<std::string> operands = {base, base + "A", base + "nowhere/*.*"};

  const std::vector<std::string> expected = {
      base + "top",           base + "A/one",
      base + "A/y/deep/last", base + "A/z/x",
      base + "b/1.ans",       base + "b/2.ans",
      base + "c/f",           base + "nowhere/: path not found"};
  const std::vector<std::string> plain = Walked(operands, 0);
  EXPECT_EQ(plain, expected);
  for (const int readers : {1, 3}) EXPECT_EQ(Walked(operands, readers), expected) << readers;
}

}  // namespace
}  // namespace kolvare::testing
