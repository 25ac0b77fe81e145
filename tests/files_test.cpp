// The file services: which paths the tested open accepts and the code it answers otherwise, what
// it records of the file, positioned transfers and cuts at 64-bit positions, the lock, the codes
// untested failures stop with, the undo steps that run before the stop, and the real run-time
// stop's message and exit code in a child process.
#include "platform/dos/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/process_stopper.h"
#include "tests/support/child_process.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"

namespace kolvare {
namespace {

using testing::ReadWholeFile;
using testing::StopCode;
using testing::TempDir;
using testing::WriteWholeFile;

// Members are built in the order declared, and files is built on stopper, so stopper must stay
// first.
struct Rig {
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
};

// The access matters where one errno has two codes: EIO gives 161 when reading and 160 when
// writing. Several errnos may share a code, as ENOSPC, EDQUOT and EFBIG share 101.
TEST(DosErrorCodeTest, MapsErrnoToTheCodesAUserSees) {
  struct Case {
    int errnoValue;
    Access access;
    int code;
  };
  const std::vector<Case> cases = {
      {ENOENT, Access::Reading, 2},   {ENOTDIR, Access::Writing, 3},  {EMFILE, Access::Reading, 4},
      {ENFILE, Access::Reading, 4},   {EACCES, Access::Writing, 5},   {EPERM, Access::Writing, 5},
      {EISDIR, Access::Reading, 5},   {ETXTBSY, Access::Reading, 5},  {EEXIST, Access::Writing, 80},
      {EROFS, Access::Writing, 150},  {EIO, Access::Reading, 161},    {EIO, Access::Writing, 160},
      {ENOSPC, Access::Writing, 101}, {EDQUOT, Access::Writing, 101}, {ELOOP, Access::Reading, 162},
      {EINVAL, Access::Writing, 162}, {EFBIG, Access::Writing, 101},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(DosErrorCode(test.errnoValue, test.access), test.code) << "errno " << test.errnoValue;
  }
}

TEST(OpenExistingTest, OpensOnlyRegularFilesItMayChange) {
  TempDir dir;
  WriteWholeFile(dir / "plain", "data");
  WriteWholeFile(dir / "readonly", "data");
  chmod((dir / "readonly").c_str(), 0444);
  std::filesystem::create_directory(dir / "subdir");
  mkfifo((dir / "fifo").c_str(), 0666);
  // A relative target is resolved from the link's own directory, so this reaches the plain file
  // wherever the test runs.
  std::filesystem::create_symlink("plain", dir / "link");
  std::filesystem::create_symlink("nowhere", dir / "dangling");
  const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  // This copy adds no terminator. The address was zeroed and the path is shorter than the array,
  // so a zero byte still follows it.
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    int code;
  };
  // A dangling link answers 2, just like a missing name, because its target is what is absent. A
  // path that goes on below a plain file answers 3, since one of its directories is no directory.
  const std::vector<Case> cases = {
      {dir / "plain", 0},
      {dir / "link", 0},
      {dir / "missing", 2},
      {dir / "dangling", 2},
      {dir / "plain/below", 3},
      {dir / "readonly", 5},  // also as root: the owner-write bit is the
                              // read-only attribute
      {dir / "subdir", 5},
      {dir / "fifo", 5},  // and the open does not wait for a writer
      {socketPath, 5},
      {"/dev/null", 5},
  };
  Rig rig;
  for (const Case& test : cases) {
    // A new File for each path, so that IsOpen tells of this open alone and not of an earlier
    // success.
    File file;
    EXPECT_EQ(rig.files.OpenExisting(file, test.path), test.code) << test.path;
    EXPECT_EQ(file.IsOpen(), test.code == 0) << test.path;
  }
  close(socketDescriptor);
  EXPECT_EQ(ReadWholeFile(dir / "readonly"), "data");
}

// Both names lead to one inode, so the two opens must record the same identity. OpenedAs keeps
// what the open saw, while Identify asks again: after the write through the other name it gives
// length 6, and the record still says 5.
TEST(OpenExistingTest, TheOpenRecordsTheFileAsItFoundIt) {
  TempDir dir;
  WriteWholeFile(dir / "data", "12345");
  std::filesystem::create_hard_link(dir / "data", dir / "link");
  Rig rig;
  File one;
  File other;
  ASSERT_EQ(rig.files.OpenExisting(one, dir / "data"), 0);
  ASSERT_EQ(rig.files.OpenExisting(other, dir / "link"), 0);
  struct stat status;
  ASSERT_EQ(stat((dir / "data").c_str(), &status), 0);
  EXPECT_EQ(one.OpenedAs().inode, status.st_ino);
  EXPECT_EQ(one.OpenedAs().length, 5u);
  EXPECT_EQ(one.OpenedAs(), other.OpenedAs()) << "two names of one file";
  EXPECT_EQ(rig.files.Identify(one), one.OpenedAs());
  rig.files.WriteAt(other, 5, "6", 1);
  EXPECT_EQ(rig.files.Identify(one).length, 6u);
  EXPECT_NE(rig.files.Identify(one), one.OpenedAs());
}

TEST(FileTransferTest, ReadsWritesAndCutsAtTheGivenPositions) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, "0123456789");
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  char two[2];
  rig.files.ReadAt(file, 3, two, 2);
  EXPECT_EQ(std::string(two, 2), "34");
  rig.files.WriteAt(file, 5, "x", 1);
  // Position 10 is the end of the ten bytes, so this write makes the file longer, to 12. The
  // earlier one at 5 replaces a byte in place.
  rig.files.WriteAt(file, 10, "AB", 2);
  EXPECT_EQ(ReadWholeFile(path), "01234x6789AB");
  rig.files.CutTo(file, 4);
  rig.files.FlushToDisk(file);
  rig.files.CloseFile(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadWholeFile(path), "0123");
}

// Of 228 bytes, 100 remain from position 128, so a read of 128 comes up short and stops instead of
// handing back a part. Position 228 is the end itself, where not even one byte can be read.
TEST(FileTransferTest, ReadingPastTheEndStopsWith100) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, std::string(228, 'a'));
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  char buffer[128];
  EXPECT_EQ(StopCode([&] { rig.files.ReadAt(file, 128, buffer, sizeof buffer); }), 100);
  EXPECT_EQ(StopCode([&] { rig.files.ReadAt(file, 228, buffer, 1); }), 100);
}

TEST(FileTransferTest, PositionsAndSizesBeyond4GiB) {
  TempDir dir;
  const std::string path = dir / "sparse";
  WriteWholeFile(path, "");
  constexpr std::uint64_t kSize = 5ull << 30;
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kSize)), 0) << "no sparse files here";
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  EXPECT_EQ(file.OpenedAs().length, kSize);
  rig.files.WriteAt(file, (4ull << 30) + 7, "q", 1);
  char byte = 0;
  rig.files.ReadAt(file, (4ull << 30) + 7, &byte, 1);
  EXPECT_EQ(byte, 'q');
  // A position cut to 32 bits would turn 4 GiB + 7 into 7, so the byte at 7 must still be the zero
  // of the untouched gap.
  rig.files.ReadAt(file, 7, &byte, 1);
  EXPECT_EQ(byte, 0) << "the write landed 4 GiB too early";
  rig.files.CutTo(file, (4ull << 30) + 8);
  EXPECT_EQ(rig.files.Identify(file).length, (4ull << 30) + 8);
  rig.files.CloseFile(file);
}

// Both opens are in one process, so the lock must belong to the open file: one held per process
// would let the second in. A refusal is answered with false at once, and closing the holder is
// enough to free the lock.
TEST(LockTest, AFileLockedElsewhereIsRefusedUntilTheLockGoes) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, "data");
  Rig rig;
  File first;
  File second;
  ASSERT_EQ(rig.files.OpenExisting(first, path), 0);
  ASSERT_EQ(rig.files.OpenExisting(second, path), 0);
  EXPECT_TRUE(rig.files.LockExclusive(first));
  EXPECT_FALSE(rig.files.LockExclusive(second)) << "two holders at once";
  rig.files.CloseFile(first);
  EXPECT_TRUE(rig.files.LockExclusive(second));
}

TEST(UndoTest, StepsRunNewestFirstBeforeTheStopAndOnlyWhileRegistered) {
  TempDir dir;
  Rig rig;
  std::vector<std::string> ran;
  char byte;
  WriteWholeFile(dir / "empty", "");
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, dir / "empty"), 0);
  {
    // The step is registered only as long as the returned object lives. This one ends with the
    // block, before anything fails, so its name must not show up in ran.
    const auto finished = rig.files.UndoOnFailure([&] { ran.push_back("finished"); });
  }
  const auto first = rig.files.UndoOnFailure([&] { ran.push_back("first"); });
  const auto second = rig.files.UndoOnFailure([&] { ran.push_back("second"); });
  EXPECT_EQ(StopCode([&] { rig.files.ReadAt(file, 0, &byte, 1); }), 100);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  // Both objects are still alive here, yet a second stop must not run their steps again.
  EXPECT_EQ(StopCode([&] { rig.files.ReadAt(file, 0, &byte, 1); }), 100);
  EXPECT_EQ(ran.size(), 2u) << "a step ran twice";
}

TEST(UndoTest, PutBackRestoresTheTailAndTheLength) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, "keep+tail");
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  const std::string oldTail = "+tail";
  // The step refers to file and oldTail, so both must be declared before putBack and outlive it.
  // PutBack gets the start of the tail, its five old bytes and the old length, 4 + 5 = 9.
  const auto putBack = rig.files.UndoOnFailure([&] {
    rig.files.PutBack(file, 4,
                      {reinterpret_cast<const std::uint8_t*>(oldTail.data()), oldTail.size()}, 9);
  });
  // This leaves the file 4 + 18 = 22 bytes long. Writing back the five old bytes alone would leave
  // 13 new ones behind them, which is why the length has to be restored too.
  rig.files.WriteAt(file, 4, "-a longer new tail", 18);
  char byte;
  EXPECT_EQ(StopCode([&] { rig.files.ReadAt(file, 100, &byte, 1); }), 100);
  EXPECT_EQ(ReadWholeFile(path), "keep+tail");
}

// The call whose place the run-time message must name.
void ReadRecordAt100BeforeTheEnd(FileSystem& files, File& file) {
  char buffer[128];
  // The constant below finds this call by counting two lines back from itself, so a line put
  // between them needs the count changed as well.
  files.ReadAt(file, 128, buffer, sizeof buffer);
}
constexpr unsigned kReadCallLine = __LINE__ - 2;

TEST(RunTimeStopTest, ShortReadEndsTheProcessWithMessageAndCode100) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, std::string(228, 'a'));
  const testing::ChildResult result = testing::RunInChild([&] {
    ProcessStopper stopper;
    FileSystem files(stopper);
    File file;
    // A failed open leaves without the stop, so the child prints no message and the comparison of
    // its output fails.
    if (files.OpenExisting(file, path) != 0) return;
    ReadRecordAt100BeforeTheEnd(files, file);
  });
  EXPECT_EQ(result.exitCode, 100);
  const std::string segment = RuntimeErrorMessage(100, Where::current()).substr(21, 4);
  char offset[8];
  std::snprintf(offset, sizeof offset, "%04X", kReadCallLine);
  EXPECT_EQ(result.output, "Runtime error 100 at " + segment + ":" + offset + ".\r\n");
}

}  // namespace
}  // namespace kolvare
