// The lines of an input, from files written for each case: every line handed on whole, across the
// blocks the input is read in, and the input refused at the first line past its bound or the
// first byte past its own, with the lines before it handed on.
#include "platform/system/input_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

constexpr std::size_t kBlock = 64 * 1024;  // what one read asks for

struct LinesCase {
  const char* name;
  std::string input;
  LineBounds bounds;
  std::vector<std::string> lines;
  LinesEnd end;
};

std::vector<LinesCase> Cases() {
  const std::string wide(kBlock + 10, 'w');  // a line that spans two reads
  return {
      {"Empty", "", {10, 100}, {}, LinesEnd::Complete},
      {"LastLineWithoutItsEnd", "a\nbc", {10, 100}, {"a", "bc"}, LinesEnd::Complete},
      {"EmptyLinesCount", "\n\nx\n", {10, 100}, {"", "", "x"}, LinesEnd::Complete},
      {"CarriageReturnsStay", "a\r\n", {10, 100}, {"a\r"}, LinesEnd::Complete},
      {"ALineAtItsBoundThenOnePast", "12345\n123456\n", {5, 100}, {"12345"}, LinesEnd::LineTooLong},
      {"ALastLinePastItsBound", "ok\n123456", {5, 100}, {"ok"}, LinesEnd::LineTooLong},
      {"LinesAcrossReads",
       "a\n" + wide + "\nb\n" + wide,
       {wide.size(), 1 << 20},
       {"a", wide, "b", wide},
       LinesEnd::Complete},
      {"ALongLineRefusedBeforeItsEnd",
       "a\n" + wide + wide + "\n",
       {wide.size(), 1 << 20},
       {"a"},
       LinesEnd::LineTooLong},
      {"AnInputAtItsBound", "ab\ncd\n", {10, 6}, {"ab", "cd"}, LinesEnd::Complete},
      {"AnInputPastItsBound", "ab\ncd\ne", {10, 6}, {"ab", "cd"}, LinesEnd::InputTooLong},
  };
}

class InputLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(InputLinesTest, HandsOnEachLineAndEndsAsTheBoundsSay) {
  const LinesCase& test = GetParam();
  TempDir directory;
  WriteWholeFile(directory / "input", test.input);
  InputLines lines(directory / "input", test.bounds);
  std::vector<std::string> handed;
  while (const std::optional<std::string_view> line = lines.Next()) handed.emplace_back(*line);
  EXPECT_EQ(handed, test.lines);
  EXPECT_EQ(lines.End(), test.end);
  EXPECT_FALSE(lines.Next());
}

INSTANTIATE_TEST_SUITE_P(InputLines, InputLinesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputLines, AnInputWithoutAnEndStopsAtTheFirstLinePastItsBound) {
  InputLines zeros("/dev/zero", {1000, std::uint64_t{1} << 50});
  EXPECT_FALSE(zeros.Next());
  EXPECT_EQ(zeros.End(), LinesEnd::LineTooLong);
}

TEST(InputLines, AFailedOpenAndAFailedReadSayWhy) {
  TempDir directory;
  InputLines missing(directory / "missing", {10, 100});
  EXPECT_FALSE(missing.Next());
  EXPECT_EQ(missing.End(), LinesEnd::NotOpened);
  EXPECT_EQ(missing.Error(), ENOENT);

  InputLines folder(directory.Path().string(), {10, 100});
  EXPECT_FALSE(folder.Next());
  EXPECT_EQ(folder.End(), LinesEnd::ReadFailed);
  EXPECT_EQ(folder.Error(), EISDIR);
}

}  // namespace
}  // namespace kolvare::testing
