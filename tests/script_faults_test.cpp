// The writing commands for scripts when the disk, the file size limit, the file system's flags or
// their input fail them, with the built binary: a full disk and a write-protected one (a small
// tmpfs), ulimit -f, immutable and append-only files, comments inputs that cannot be read or have
// no end. A failed write is reported as "kolvare: PATH: reason" on standard error, never as a
// run-time error on standard output, leaves the file as it was, and the other files are still
// handled; an input that fails changes no file at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
  // With the 128-byte record this is 8063 bytes of art, the 1Ah and the record: 8192 in all, two
  // pages of 4,096 bytes.
  return std::string(8192 - record.size() - 1, '\xb1') + "\x1a" + record;
}

void FillTheDisk(const TempDir& directory) {
  const int filler = open((directory / "FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // Large steps first, until a write brings nothing more; the single bytes below then use up any
  // rest smaller than 16.
  while (write(filler, "ffffffffffffffff", 16) > 0) {
  }
  while (write(filler, "f", 1) > 0) {
  }
  close(filler);
}

TEST(ScriptFaults, AFullDiskFailsOnlyTheFileThatMustGrow) {
  TempDir directory;
  // Declared after the directory it is mounted on, so it is destroyed before it.
  const ScratchMount disk(directory.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  WriteWholeFile(directory / "GROW.ANS", TwoPages());
  WriteWholeFile(directory / "SAME.ANS", TwoPages());
  // Has to come after both files are written, as they would find no room otherwise.
  FillTheDisk(directory);

  // Two comment lines need a block of 5 + 2 * 64 = 133 bytes. The file already fills its two pages
  // to the end, so that takes a third page, which the disk cannot give.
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
  // A new title has the length of the old one, so the record is rewritten within pages the file
  // already owns. The first 8064 bytes, art and 1Ah, must be untouched.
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
  // The files must exist before the disk is protected; from here on the test itself could not
  // create them either.
  ASSERT_TRUE(disk.MakeReadOnly());

  for (const char* option : {"--title=New", "--strip"}) {
    const ProgramResult run =
        RunProgram({KOLVARE_BINARY, option, "A.ANS", "B.ANS"}, directory.Path().string());
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_EQ(run.out, "") << option;
    // B.ANS has no record, so --strip has nothing to write there and reports nothing. A title
    // would add a record to it, so that option fails for both files.
    const std::string expected = std::string(option) == "--strip"
                                     ? "kolvare: A.ANS: read-only file system\n"
                                     : "kolvare: A.ANS: read-only file system\n"
                                       "kolvare: B.ANS: read-only file system\n";
    EXPECT_EQ(run.err, expected) << option;
  }
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "B.ANS"), "plain");
  // Listing needs no write and works on the protected disk. It also shows that A.ANS still has its
  // old title, and a dash for the file without a record.
  const ProgramResult list = RunProgram({KOLVARE_BINARY, "--list"}, directory.Path().string());
  EXPECT_EQ(list.out, "A.ANS\tTitle\tAuthor\tGroup\t19960704\t0\nB.ANS\t-\n");
}

// Runs the program through bash, which first carries out `shell`: "$0" there is the program and
// "$@" the arguments, so a row can set a limit or redirect standard input before the exec.
ProgramResult RunThroughShell(const std::string& shell, const std::vector<std::string>& arguments,
                              const TempDir& directory, std::string_view input = "") {
  // bash takes the first word after the command text as "$0", so the program's path must stand
  // right there, ahead of the arguments.
  std::vector<std::string> command = {"bash", "-c", shell, KOLVARE_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command, directory.Path().string(), input);
}

// ulimit -f 1: 1,024 bytes for bash.
const std::string kArt871(871, '\xb1');
const std::string kShortWrite = ": short write: the disk is full or the file too large\n";

// Two files of 1000 bytes lie below the limit and two of 2000 above it, one of each with a record.
// BIG is 871 + 871 + 129 + 1 + 128 = 2000.
std::map<std::string, std::string> LimitFiles() {
  return {
      {"PLAIN", std::string(1000, '\xb0')},
      {"TAGGED", kArt871 + "\x1a" + RecordBytes(RecordFields{})},
      {"BIG", kArt871 + kArt871 + std::string(129, '\xdb') + "\x1a" + RecordBytes(RecordFields{})},
      {"BIGPLAIN", std::string(2000, '\xb2')}};
}

struct LimitCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string err;
  // Left empty, it demands that every file stay as it was.
  std::map<std::string, std::string> changed = {};  // files whose bytes change: their new bytes
};

// GoogleTest finds this through the type's namespace, so it has to stay beside LimitCase. Failures
// then show the case's name instead of a dump of the object.
void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class FileSizeLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FileSizeLimitTest, AWritePastItFailsLikeAFullDisk) {
  const LimitCase& c = GetParam();
  TempDir directory;
  const std::map<std::string, std::string> before = LimitFiles();
  // Written by the test process, which has no limit; the limit is set inside the shell and passes
  // to the program through exec.
  for (const auto& [name, bytes] : before) WriteWholeFile(directory / name, bytes);
  const ProgramResult run =
      RunThroughShell("ulimit -f 1 && exec \"$0\" \"$@\"", c.arguments, directory, c.input);
  // SIGXFSZ ends a process by default, and a shell reports that as 128 + 25 = 153. Exit status 1
  // with a message means that the program outlived the signal and saw the write fail.
  EXPECT_EQ(run.exitCode, c.status);  // not 153, killed by SIGXFSZ
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
  // Goes through all four files, not just those named on the command line, so a stray write to
  // another one is caught too.
  for (const auto& [name, bytes] : before) {
    const auto changed = c.changed.find(name);
    EXPECT_EQ(ReadWholeFile(directory / name), changed == c.changed.end() ? bytes : changed->second)
        << name;
  }
}

RecordFields Retitled() {
  RecordFields fields;
  fields.title = "Hello";
  return fields;
}

// A record takes PLAIN from 1000 to 1129 bytes and two comment lines take TAGGED to 1133, both
// past 1024. A new title in BIG keeps its length but is written behind the limit, so it fails too;
// in TAGGED it ends at byte 1000 and succeeds. Removing BIG's record cuts it from 2000 to 1872
// bytes, and shortening is allowed even where the result is still past the limit. The 1Ah stays.
INSTANTIATE_TEST_SUITE_P(
    ScriptFaults, FileSizeLimitTest,
    ::testing::Values(LimitCase{"ANewRecordGrowingPastIt",
                                {"--title", "Hello", "PLAIN"},
                                "",
                                1,
                                "kolvare: PLAIN" + kShortWrite},
                      LimitCase{"ACommentBlockGrowingPastIt",
                                {"--comments-from", "-", "TAGGED"},
                                "Greets\nto all\n",
                                1,
                                "kolvare: TAGGED" + kShortWrite},
                      LimitCase{"FilesAlreadyPastIt",
                                {"--title", "Hello", "BIG", "BIGPLAIN"},
                                "",
                                1,
                                "kolvare: BIG" + kShortWrite + "kolvare: BIGPLAIN" + kShortWrite},
                      LimitCase{"TheOtherFilesGoOn",
                                {"--title", "Hello", "PLAIN", "TAGGED"},
                                "",
                                1,
                                "kolvare: PLAIN" + kShortWrite,
                                {{"TAGGED", kArt871 + "\x1a" + RecordBytes(Retitled())}}},
                      LimitCase{"ARemovalPastItOnlyShortens",
                                {"--strip", "BIG"},
                                "",
                                0,
                                "",
                                {{"BIG", kArt871 + kArt871 + std::string(129, '\xdb') + "\x1a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The err field holds only the middle of the message; the test puts the program's name before it
// and "; no file was changed" after it.
struct InputCase {
  const char* name;
  const char* shell;
  std::vector<std::string> options;
  std::string err;
  bool asOtherUser = false;  // root reads every file
};

void PrintTo(const InputCase& c, std::ostream* out) {
  *out << c.name;
}

class CommentsInputTest : public ::testing::TestWithParam<InputCase> {};

// 255 lines of 64 characters of three UTF-8 bytes each, ended by CR LF, is the longest input that
// could fit; LONG.TXT is one byte more.
std::string LongestInput() {
  std::string line;
  // This character takes three bytes in UTF-8 but a single one, B0h, in code page 437, so a line
  // of 192 bytes still fits a comment line of 64.
  for (int i = 0; i < 64; ++i) line += "\u2591";
  std::string input;
  for (int i = 0; i < 255; ++i) input += line + "\r\n";
  return input;
}

TEST_P(CommentsInputTest, AFailingInputChangesNoFile) {
  const InputCase& c = GetParam();
  TempDir directory;
  // Opens the directory to other users for reading and entering. The case that runs under another
  // user ID could otherwise fail at the directory instead of at SHUT.TXT.
  fs::permissions(directory.Path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  // The file starts with comments of its own, so a run that dropped the old block before reading
  // the new one would show.
  const std::string tagged =
      "art\x1a" + CommentBlockBytes({"old one", "old two"}) + RecordBytes(Fields("T", "A", "G", 2));
  WriteWholeFile(directory / "A.ANS", tagged);
  WriteWholeFile(directory / "B.ANS", "plain");
  fs::create_directory(directory.Path() / "sub");
  WriteWholeFile(directory / "SHUT.TXT", "shut\n");
  // Taken away after the writing, since the test itself may be unable to open the file from here
  // on.
  fs::permissions(directory.Path() / "SHUT.TXT", fs::perms::none);
  WriteWholeFile(directory / "LONG.TXT", LongestInput() + "x");

  std::string shell = c.shell;
  // Needed for root alone, as an ordinary user is already refused. This replaces the case's whole
  // shell text, so such a case cannot have a redirection of its own.
  if (c.asOtherUser && geteuid() == 0)
    shell = "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\"";
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"A.ANS", "B.ANS"});
  // The "fine" text is valid input. A program that fell back on standard input when its named file
  // failed would change the files and be found out.
  const ProgramResult run = RunThroughShell(shell, arguments, directory, "fine\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kolvare: " + c.err + "; no file was changed\n");
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "B.ANS"), "plain");
}

constexpr const char* kExec = "exec \"$0\" \"$@\"";
// 255 lines of 64 * 3 + 2 bytes make 255 * 194 = 49470, the length of LongestInput().
const std::string kTooLong = ": longer than 255 comment lines can be (49470 bytes)";

// A directory can be opened but not read, and address 0 of /proc/self/mem is not mapped, so both
// fail at the first read, not at the open. /dev/zero has no end, so the program has to give up by
// length. Where --title is given as well, the title must not be written either: one failed input
// stops the whole change.
INSTANTIATE_TEST_SUITE_P(
    ScriptFaults, CommentsInputTest,
    ::testing::Values(InputCase{"StandardInputADirectory",
                                "exec \"$0\" \"$@\" < sub",
                                {"--comments-from", "-"},
                                "standard input: read error: Is a directory"},
                      InputCase{"StandardInputClosed",
                                "exec \"$0\" \"$@\" <&-",
                                {"--comments-from", "-"},
                                "standard input: read error: Bad file descriptor"},
                      InputCase{"StandardInputWithoutAnEnd",
                                "exec \"$0\" \"$@\" < /dev/zero",
                                {"--title", "New", "--comments-from", "-"},
                                "standard input" + kTooLong},
                      InputCase{"ADirectory",
                                kExec,
                                {"--title", "New", "--comments-from", "sub"},
                                "sub: read error: Is a directory"},
                      InputCase{"AnInputWithoutAnEnd",
                                kExec,
                                {"--comments-from", "/dev/zero"},
                                "/dev/zero" + kTooLong},
                      InputCase{"AReadError",
                                kExec,
                                {"--comments-from", "/proc/self/mem"},
                                "/proc/self/mem: read error: Input/output error"},
                      InputCase{"OneByteLongerThanCouldFit",
                                kExec,
                                {"--comments-from", "LONG.TXT"},
                                "LONG.TXT" + kTooLong},
                      InputCase{"AnUnreadableFile",
                                kExec,
                                {"--comments-from", "SHUT.TXT"},
                                "SHUT.TXT: access denied",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe whose writer is still quiet, left non-blocking by the one who started the program: the
// first read finds no data yet, which is no failure and no end.
TEST(ScriptFaults, ANonBlockingStandardInputIsWaitedFor) {
  TempDir directory;
  WriteWholeFile(directory / "A.ANS", "art");
  // The non-blocking flag belongs to the open pipe, not to the process, so it is still set when
  // python3 has ended and the program takes over the same standard input. The writer sleeps first
  // to leave a stretch in which a read finds the pipe open but empty.
  const ProgramResult run = RunThroughShell(
      "(sleep 0.3; printf 'one\\ntwo\\n') | (python3 -c 'import fcntl, os; "
      "fcntl.fcntl(0, fcntl.F_SETFL, os.O_NONBLOCK)' && exec \"$0\" \"$@\")",
      {"--comments-from", "-", "A.ANS"}, directory);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string written = ReadWholeFile(directory / "A.ANS");
  // 4 bytes of art and 1Ah, 5 for the block's identifier and 2 * 64 for the lines.
  EXPECT_EQ(written.substr(0, 4 + 5 + 128), "art\x1a" + CommentBlockBytes({"one", "two"}));
  // The record is the last 128 bytes of the file, and its comment count is the byte at offset 104.
  EXPECT_EQ(written[written.size() - 128 + 104], 2);  // Comments
}

TEST(ScriptFaults, TheLongestInputThatCouldFitIsTaken) {
  TempDir directory;
  WriteWholeFile(directory / "A.ANS", "art\x1a" + RecordBytes(RecordFields{}));
  const ProgramResult run = RunProgram({KOLVARE_BINARY, "--comments-from", "-", "A.ANS"},
                                       directory.Path().string(), LongestInput());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordFields fields;
  fields.comments = 255;
  // Every three-byte character has become one B0h, so each line fills its 64 bytes exactly. The
  // count of 255 is the most that its single byte can hold.
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"),
            "art\x1a" + CommentBlockBytes(std::vector<std::string>(255, std::string(64, '\xb0'))) +
                RecordBytes(fields));
}

// Takes the flags off again, so the directory can be removed.
class FlagsTakenOff {
 public:
  // Keeps a reference to the directory, so it must be declared after it: then it is destroyed
  // first, while the files are still there.
  FlagsTakenOff(const TempDir& directory, std::vector<std::string> names)
      : directory_(directory), names_(std::move(names)) {}
  ~FlagsTakenOff() {
    // Both flags are taken off every name, whichever was set. The results are ignored, as a file
    // may not have been flagged yet when the test is skipped.
    for (const std::string& name : names_)
      RunProgram({"chattr", "-i", "-a", name}, directory_.Path());
  }

 private:
  const TempDir& directory_;
  std::vector<std::string> names_;
};

// Root may write any file but these: the message names the flag that holds, which chmod would
// not change. Needs root and a file system with the flags (ext4, tmpfs, ...).
TEST(ScriptFaults, ImmutableAndAppendOnlyFilesAreNamedAsSuch) {
  TempDir directory;
  const std::string tagged = "art\x1a" + RecordBytes(RecordFields{});
  for (const char* name : {"I.ANS", "A.ANS"}) WriteWholeFile(directory / name, tagged);
  WriteWholeFile(directory / "PLAIN.ANS", "plain");
  // Made before the first chattr, because the skip below returns from the middle of the loop and
  // flags set up to then still have to come off.
  const FlagsTakenOff takenOff(directory, {"I.ANS", "A.ANS", "PLAIN.ANS"});
  // The files are complete by now; once flagged, they could not be written by the test either.
  for (const auto& [flag, name] :
       {std::pair{"+i", "I.ANS"}, {"+a", "A.ANS"}, {"+i", "PLAIN.ANS"}}) {
    const ProgramResult chattr = RunProgram({"chattr", flag, name}, directory.Path());
    if (chattr.exitCode != 0)
      GTEST_SKIP() << "chattr " << flag << " failed here (root and a file system with the flags "
                   << "are needed): " << chattr.err;
  }

  const struct {
    const char* option;
    std::string err;
  } cases[] = {{"--title=New",
                "kolvare: I.ANS: immutable, left unchanged\n"
                "kolvare: A.ANS: append-only, left unchanged\n"
                "kolvare: PLAIN.ANS: immutable, left unchanged\n"},
               // Without a record there is nothing to remove: no failure.
               {"--strip",
                "kolvare: I.ANS: immutable, left unchanged\n"
                "kolvare: A.ANS: append-only, left unchanged\n"}};
  // Both options run on the same files. That works because neither may change anything, so the
  // second run finds what the first one found.
  for (const auto& c : cases) {
    const ProgramResult run =
        RunProgram({KOLVARE_BINARY, c.option, "I.ANS", "A.ANS", "PLAIN.ANS"}, directory.Path());
    EXPECT_EQ(run.exitCode, 1) << c.option;
    EXPECT_EQ(run.out, "") << c.option;
    EXPECT_EQ(run.err, c.err) << c.option;
  }
  // Checked once after both runs: a change made by either would still show here.
  EXPECT_EQ(ReadWholeFile(directory / "I.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "PLAIN.ANS"), "plain");
}

}  // namespace
}  // namespace kolvare::testing
