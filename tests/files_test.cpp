// The file services: which paths the tested open accepts and the code it answers otherwise, byte
// transfers and 64-bit positions, the codes untested failures stop with, the undo steps that run
// before the stop, and the real run-time stop's message and exit code in a child process.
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

struct Rig {
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
};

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
  std::filesystem::create_symlink("plain", dir / "link");
  std::filesystem::create_symlink("nowhere", dir / "dangling");
  const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    int code;
  };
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
    File file;
    EXPECT_EQ(rig.files.OpenExisting(file, test.path), test.code) << test.path;
    EXPECT_EQ(file.IsOpen(), test.code == 0) << test.path;
  }
  close(socketDescriptor);
  EXPECT_EQ(ReadWholeFile(dir / "readonly"), "data");
}

TEST(OpenExistingTest, ReopenExistingStopsWhereTheOpenFails) {
  TempDir dir;
  Rig rig;
  File file;
  EXPECT_EQ(StopCode([&] { rig.files.ReopenExisting(file, dir / "missing"); }), 2);
  WriteWholeFile(dir / "there", "x");
  EXPECT_EQ(StopCode([&] { rig.files.ReopenExisting(file, dir / "there"); }), 0);
  EXPECT_TRUE(file.IsOpen());
}

TEST(FileTransferTest, ReadsAndWritesAtTheGivenPositions) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, "0123456789");
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  rig.files.SeekTo(file, 3);
  char two[2];
  rig.files.ReadBytes(file, two, 2);
  EXPECT_EQ(std::string(two, 2), "34");
  EXPECT_EQ(rig.files.FileLength(file), 10u);
  EXPECT_EQ(rig.files.ReadByte(file), '5') << "FileLength moved the position";
  rig.files.WriteByte(file, 'x');
  rig.files.SeekTo(file, 10);
  rig.files.WriteBytes(file, "AB", 2);
  rig.files.CloseFile(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadWholeFile(path), "012345x789AB");
}

TEST(FileTransferTest, ReadingPastTheEndStopsWith100) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, std::string(228, 'a'));
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  char buffer[128];
  rig.files.SeekTo(file, 128);
  EXPECT_EQ(StopCode([&] { rig.files.ReadBytes(file, buffer, sizeof buffer); }), 100);
  rig.files.SeekTo(file, 228);
  EXPECT_EQ(StopCode([&] { rig.files.ReadByte(file); }), 100);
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
  EXPECT_EQ(rig.files.FileLength(file), kSize);
  rig.files.SeekTo(file, (4ull << 30) + 7);
  rig.files.WriteByte(file, 'q');
  rig.files.SeekTo(file, (4ull << 30) + 7);
  EXPECT_EQ(rig.files.ReadByte(file), 'q');
  rig.files.SeekTo(file, 7);
  EXPECT_EQ(rig.files.ReadByte(file), 0) << "the write landed 4 GiB too early";
  rig.files.CloseFile(file);
}

TEST(CreateTest, CreateEmptyTruncatesAndCreateNewNeverTouchesAnExistingName) {
  TempDir dir;
  WriteWholeFile(dir / "old", "old content");
  WriteWholeFile(dir / "victim", "victim");
  std::filesystem::create_symlink("victim", dir / "link");
  std::filesystem::create_symlink("absent", dir / "dangling");
  Rig rig;
  File file;
  rig.files.CreateEmpty(file, dir / "old");
  rig.files.WriteBytes(file, "new", 3);
  rig.files.CloseFile(file);
  EXPECT_EQ(ReadWholeFile(dir / "old"), "new");

  for (const char* taken : {"old", "link", "dangling"}) {
    EXPECT_EQ(rig.files.CreateNew(file, dir / taken), 80) << taken;
  }
  EXPECT_EQ(ReadWholeFile(dir / "old"), "new");
  EXPECT_EQ(ReadWholeFile(dir / "victim"), "victim");
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));

  ASSERT_EQ(rig.files.CreateNew(file, dir / "fresh"), 0);
  rig.files.WriteBytes(file, "z", 1);
  rig.files.CloseFile(file);
  EXPECT_EQ(ReadWholeFile(dir / "fresh"), "z");
  struct stat status;
  ASSERT_EQ(stat((dir / "fresh").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(rig.files.CreateNew(file, dir / "nodir/fresh"), 2);
}

TEST(NameOperationsTest, RemoveAndRenameStopWithTheDosCode) {
  TempDir dir;
  WriteWholeFile(dir / "a", "a");
  WriteWholeFile(dir / "notdir", "x");
  Rig rig;
  EXPECT_EQ(StopCode([&] { rig.files.RenameFile(dir / "a", dir / "b"); }), 0);
  EXPECT_EQ(ReadWholeFile(dir / "b"), "a");
  EXPECT_EQ(StopCode([&] { rig.files.RenameFile(dir / "a", dir / "c"); }), 2);
  EXPECT_EQ(StopCode([&] { rig.files.RenameFile(dir / "b", dir / "notdir/b"); }), 3);
  EXPECT_EQ(StopCode([&] { rig.files.RemoveFile(dir / "b"); }), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "b"));
  EXPECT_EQ(StopCode([&] { rig.files.RemoveFile(dir / "b"); }), 2);
}

TEST(UndoTest, StepsRunNewestFirstBeforeTheStopAndOnlyWhileRegistered) {
  TempDir dir;
  Rig rig;
  std::vector<std::string> ran;
  File file;
  {
    const auto finished = rig.files.UndoOnFailure([&] { ran.push_back("finished"); });
  }
  const auto first = rig.files.UndoOnFailure([&] { ran.push_back("first"); });
  const auto second = rig.files.UndoOnFailure([&] { ran.push_back("second"); });
  EXPECT_EQ(StopCode([&] { rig.files.ReopenExisting(file, dir / "missing"); }), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(StopCode([&] { rig.files.ReopenExisting(file, dir / "missing"); }), 2);
  EXPECT_EQ(ran.size(), 2u) << "a step ran twice";
}

TEST(UndoTest, CutBackRestoresTheLengthOfAFailedAppend) {
  TempDir dir;
  const std::string path = dir / "data";
  WriteWholeFile(path, "keep");
  Rig rig;
  File file;
  ASSERT_EQ(rig.files.OpenExisting(file, path), 0);
  const auto cutBack = rig.files.UndoOnFailure([&] { rig.files.CutBack(file, 4); });
  rig.files.SeekTo(file, 4);
  rig.files.WriteBytes(file, "appended", 8);
  EXPECT_EQ(StopCode([&] { rig.files.ReadByte(file); }), 100);
  EXPECT_EQ(ReadWholeFile(path), "keep");
}

// The call whose place the run-time message must name.
void ReadRecordAt100BeforeTheEnd(FileSystem& files, File& file) {
  char buffer[128];
  files.ReadBytes(file, buffer, sizeof buffer);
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
    if (files.OpenExisting(file, path) != 0) return;
    files.SeekTo(file, 128);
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
