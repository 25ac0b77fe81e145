// The built program in tmux with arguments that select nothing: a name that matches no file, a
// directory the user may not read, and arguments longer than PATH_MAX. Each run must count 0 files
// on row 5 and leave the shell's terminal modes as they were; a mask that matches nothing ends
// with exit code 0, a directory that cannot be searched says why on row 11 and ends with 1.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

namespace fs = std::filesystem;

// Root reads any directory; the locked one is then tried as this user, for whom the lock holds.
constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct Case {
  const char* name;
  std::string argument;
  const char* note = "";     // row 11 from column 11; empty: blank, and the exit code 0
  bool asOtherUser = false;  // when run by root
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string ReportingModes(const std::string& program) {
  return "before=$(stty -g); " + program +
         "; status=$?; if [ \"$(stty -g)\" = \"$before\" ]; then echo \"modes kept, exit "
         "$status\"; else echo \"modes changed, exit $status\"; fi";
}

std::string Deep(int levels) {
  std::string path;
  for (int level = 0; level < levels; ++level) path += "deep/";
  return path;
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class BadArgumentTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadArgumentTest, ShowsNoFilesAndKeepsTheTerminal) {
  const Case& c = GetParam();
  TempDir directory;
  fs::permissions(directory.Path(), fs::perms::all & ~fs::perms::others_write &
                                        ~fs::perms::group_write);  // others may enter it
  WriteWholeFile(directory / "ART.ANS", "art");
  fs::create_directory(directory.Path() / "locked");
  WriteWholeFile(directory / "locked/INSIDE.ANS", "hidden by the lock");
  fs::permissions(directory.Path() / "locked", fs::perms::none);
  fs::create_directories(directory.Path() / Deep(30));  // 150 bytes; the argument repeats it

  std::string prefix;
  if (c.asOtherUser && geteuid() == 0) {
    prefix = kAsNobody;
    if (RunCommand(prefix + "test -x " + ShellQuoted(KOLVARE_BINARY)).exitCode != 0)
      GTEST_SKIP() << "the unprivileged user cannot run the binary where it was built";
  }
  const std::string program = prefix + ShellQuoted(KOLVARE_BINARY) + " " + ShellQuoted(c.argument);
  TmuxSession session(ReportingModes(program), {.directory = directory.Path().string()});
  const std::string note = c.note;
  const std::string ending = note.empty() ? "modes kept, exit 0" : "modes kept, exit 1";
  ASSERT_TRUE(session.WaitForText(ending)) << session.Row(14);
  EXPECT_EQ(session.Row(14), ending);
  EXPECT_NE(session.Row(5).find("   0 Files Found : Mem - 65520"), std::string::npos)
      << session.Row(5);
  EXPECT_EQ(session.Row(11), note.empty() ? "" : std::string(10, ' ') + note);
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, BadArgumentTest,
    ::testing::Values(
        Case{"NameMatchingNothing", "NOSUCH.ANS"}, Case{"MaskMatchingNothing", "*.XYZ"},
        Case{"MissingDirectory", "nowhere/", "Directory not found"},
        Case{"MissingDirectoryOfAMask", "nowhere/*.ANS", "Directory not found"},
        Case{"FileTakenForADirectory", "ART.ANS/", "Directory not found"},
        Case{"DirectoryWithoutPermission", "locked/", "Directory not read: access denied", true},
        Case{"NameLongerThanPathMax", std::string(PATH_MAX + 100, 'N')},
        Case{"DirectoryLongerThanPathMax", std::string(PATH_MAX + 100, 'D') + "/",
             "Directory not found"},
        Case{"PathThroughRealDirectoriesLongerThanPathMax", Deep(30) + Deep(PATH_MAX / 5),
             "Directory not found"},
        Case{"WildcardMaskLongerThanPathMax", "Z" + Repeated("?*", PATH_MAX / 2 + 50)}),
    [](const auto& info) { return std::string(info.param.name); });

// As root the lock does not hold, so the same directory lists its file: the case above is about
// the user's rights, not about the directory.
TEST(BadArguments, RootStillReadsTheLockedDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "only root reads a directory without permission";
  TempDir directory;
  fs::create_directory(directory.Path() / "locked");
  WriteWholeFile(directory / "locked/INSIDE.ANS", "readable by root");
  fs::permissions(directory.Path() / "locked", fs::perms::none);
  TmuxSession session(ShellQuoted(KOLVARE_BINARY) + " locked/",
                      {.directory = directory.Path().string()});
  ASSERT_TRUE(session.WaitForText("INSIDE.ANS"));
  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace kolvare::testing
