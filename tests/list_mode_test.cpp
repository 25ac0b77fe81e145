// --list on the built binary: a table of command lines over one fixture tree, each against the
// exact standard output, standard error and exit status. The tree holds files with and without
// records, control bytes and code page 437 letters in fields, names in mixed case, a hidden file
// and directory, a FIFO, a directory symbolic link loop, an unreadable file and directory, and
// names with an escape sequence, a DEL and a C1 CSI in them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

// Root reads everything; the unreadable entries are read as this user instead.
const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

void MakeTree(const TempDir& root) {
  fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  WriteWholeFile(root / "A.ANS", "hello\x1a");
  WriteWholeFile(root / "b.ans",
                 "art\x1a" + CommentBlockBytes({"Drawn for the pack", "Greets"}) +
                     RecordBytes(Fields("Neon Harbour", "Lumen", "Mistral Art", 2)));
  WriteWholeFile(root / "CONTROL.ANS",
                 "x\x1a" + RecordBytes(Fields("\x1b[2J\tBell\x07\x7f", std::string("Zero\0Byte", 9),
                                              std::string("Crew\0\0\0\0", 8))));
  // Declares three lines but has no block: it owns none.
  WriteWholeFile(root / "LETTERS.ANS",
                 "x\x1a" + RecordBytes(Fields("Caf\x82 \xb0\xb1\xb2 \xe1\x9b", "\x8e\x99\x9a",
                                              "\xc9\xcd\xbb", 3)));
  WriteWholeFile(root / "-x", "dash");
  WriteWholeFile(root / ".hidden.ans", "h\x1a" + RecordBytes(Fields("Hidden", "", "")));
  mkfifo((root / "pipe.ans").c_str(), 0644);

  fs::create_directories(root.Path() / "art/deep");
  fs::create_directories(root.Path() / "art/.secret");
  WriteWholeFile(root / "art/X.ANS", "x");
  WriteWholeFile(root / "art/y.asc", "y\x1a" + RecordBytes(Fields("Why", "Wye", "")));
  WriteWholeFile(root / "art/deep/Z.ANS", "z\x1a" + RecordBytes(Fields("Zed", "Zee", "Zs")));
  WriteWholeFile(root / "art/.secret/S.ANS", "s");
  fs::create_directory_symlink("..", root.Path() / "art/loop");
  fs::create_directory_symlink(".", root.Path() / "art/deep/self");

  fs::create_directory(root.Path() / "locked");
  WriteWholeFile(root / "locked/OPEN.ANS", "open");
  WriteWholeFile(root / "locked/SHUT.ANS", "shut\x1a" + RecordBytes(Fields("Shut", "", "")));
  fs::permissions(root.Path() / "locked/SHUT.ANS", fs::perms::none);
  fs::create_directory(root.Path() / "closed");
  WriteWholeFile(root / "closed/IN.ANS", "in");
  fs::permissions(root.Path() / "closed", fs::perms::none);
  fs::create_directory(root.Path() / "odd");
  WriteWholeFile(root / "odd/esc\x1b[31m.ans", "odd");
  WriteWholeFile(root / "odd/del\x7f csi\xc2\x9bm.ans", "odd");
}

struct ListCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string out;
  std::string err = "";
  int status = 0;
  bool asOtherUser = false;
};

void PrintTo(const ListCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kTopLines =
    "-x\t-\n"
    "A.ANS\t-\n"
    "b.ans\tNeon Harbour\tLumen\tMistral Art\t19960704\t2\n"
    "CONTROL.ANS\t\uFFFD[2J\uFFFDBell\uFFFD\uFFFD\tZero\uFFFDByte\tCrew\t19960704\t0\n"
    "LETTERS.ANS\tCaf\u00E9 \u2591\u2592\u2593 \u00DF\u00A2\t\u00C4\u00D6\u00DC\t"
    "\u2554\u2550\u2557\t19960704\t0\n";

const std::string kArtLines =
    "art/X.ANS\t-\n"
    "art/y.asc\tWhy\tWye\t\t19960704\t0\n";

class ListModeTest : public ::testing::TestWithParam<ListCase> {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TempDir;
    MakeTree(*tree_);
  }
  static void TearDownTestSuite() { delete tree_; }
  static TempDir* tree_;
};
TempDir* ListModeTest::tree_ = nullptr;

TEST_P(ListModeTest, PrintsExactlyTheLinesAndMessages) {
  const ListCase& c = GetParam();
  std::vector<std::string> command;
  if (c.asOtherUser && geteuid() == 0) command = kAsNobody;
  command.push_back(KOLVARE_BINARY);
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const ProgramResult run = RunProgram(command, tree_->Path().string());
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.exitCode, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    ListMode, ListModeTest,
    ::testing::Values(
        ListCase{"CurrentDirectoryInNameOrder", {"--list"}, kTopLines},
        ListCase{
            "DotIsTheCurrentDirectoryByName",
            {"--list", "."},
            "./-x\t-\n./A.ANS\t-\n"
            "./b.ans\tNeon Harbour\tLumen\tMistral Art\t19960704\t2\n"
            "./CONTROL.ANS\t\uFFFD[2J\uFFFDBell\uFFFD\uFFFD\tZero\uFFFDByte\tCrew\t19960704\t0\n"
            "./LETTERS.ANS\tCaf\u00E9 \u2591\u2592\u2593 \u00DF\u00A2\t\u00C4\u00D6\u00DC\t"
            "\u2554\u2550\u2557\t19960704\t0\n"},
        ListCase{"OneFileFoundIgnoringCase",
                 {"--list", "B.ANS", "a.ans"},
                 "b.ans\tNeon Harbour\tLumen\tMistral Art\t19960704\t2\nA.ANS\t-\n"},
        ListCase{"DoubleDashEndsTheOptions", {"--list", "--", "-x"}, "-x\t-\n"},
        ListCase{"DirectoryWithOrWithoutSlash", {"--list", "art", "art/"}, kArtLines + kArtLines},
        ListCase{"MaskWithDirectory", {"--list", "art/*.ANS", "*.asc"}, "art/X.ANS\t-\n"},
        ListCase{"MaskWithBackslashes",
                 {"--list", "art\\*.asc"},
                 "art/y.asc\tWhy\tWye\t\t19960704\t0\n"},
        ListCase{"RecursiveSkipsHiddenAndLinkedDirectories",
                 {"--list", "-r", "art"},
                 kArtLines + "art/deep/Z.ANS\tZed\tZee\tZs\t19960704\t0\n"},
        ListCase{"RecursiveMask",
                 {"--list", "--recursive", "art/*.ans"},
                 "art/X.ANS\t-\nart/deep/Z.ANS\tZed\tZee\tZs\t19960704\t0\n"},
        ListCase{"RecursiveThroughTheLoopEntersNothingTwice",
                 {"--list", "-r", "art/loop/art/deep/"},
                 "art/loop/art/deep/Z.ANS\tZed\tZee\tZs\t19960704\t0\n"},
        ListCase{"RecursiveFromTheTopAsRoot",
                 {"--list", "-r", "locked", "closed/"},
                 "locked/OPEN.ANS\t-\nlocked/SHUT.ANS\tShut\t\t\t19960704\t0\n"
                 "closed/IN.ANS\t-\n"},
        ListCase{"NamesThatSelectNothing",
                 {"--list", "NOSUCH.ANS", "nowhere/*.ans", "nowhere/", "pipe.ans", ".hidden.ans",
                  "*.xyz", "A.ANS"},
                 "A.ANS\t-\n",
                 "kolvare: NOSUCH.ANS: file not found\n"
                 "kolvare: nowhere/: path not found\n"
                 "kolvare: nowhere/: path not found\n"
                 "kolvare: pipe.ans: not a regular file\n"
                 "kolvare: .hidden.ans: hidden name, skipped as in the browser\n",
                 1},
        ListCase{"NoControlInANameIsEverPrinted",
                 {"--list", "odd", "odd/nothing\x1b[0m"},
                 "odd/del\uFFFD csi\uFFFDm.ans\t-\nodd/esc\uFFFD[31m.ans\t-\n",
                 "kolvare: odd/nothing\uFFFD[0m: file not found\n",
                 1},
        ListCase{"UnreadableFileAndDirectory",
                 {"--list", "-r", "locked/", "closed", "A.ANS"},
                 "locked/OPEN.ANS\t-\nA.ANS\t-\n",
                 "kolvare: locked/SHUT.ANS: access denied\n"
                 "kolvare: closed/: access denied\n",
                 1,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A bind mount makes a loop of real directories, which no rule about links can see: the walk
// must still enter each directory once.
TEST(ListMode, ALoopOfRealDirectoriesIsWalkedOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
  TempDir root;
  fs::create_directories(root.Path() / "pack/inner/again");
  WriteWholeFile(root / "pack/P.ANS", "p");
  WriteWholeFile(root / "pack/inner/I.ANS", "i");
  const std::string pack = root / "pack", again = root / "pack/inner/again";
  if (mount(pack.c_str(), again.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here";
  const ProgramResult run = RunProgram({KOLVARE_BINARY, "--list", "-r", "pack"}, root.Path());
  umount2(again.c_str(), MNT_DETACH);
  EXPECT_EQ(run.out, "pack/P.ANS\t-\npack/inner/I.ANS\t-\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace kolvare::testing
