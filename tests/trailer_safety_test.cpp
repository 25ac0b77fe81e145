// No file is ever damaged by a rewrite: other files with the temporary name survive, links stay
// links, permissions and owners stay, read-only files stay untouched, and a failure (no room for
// the copy, a full disk, a write-protected disk) stops with its code leaving the original whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/process_stopper.h"
#include "tests/support/child_process.h"
#include "tests/support/console_rig.h"
#include "tests/support/file_names.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_dir.h"
#include "trailer/temp_name.h"
#include "trailer/trailer_store.h"

namespace kolvare {
namespace {

using testing::CommentBlockBytes;
using testing::FileNames;
using testing::NumberedLines;
using testing::ReadWholeFile;
using testing::RecordBytes;
using testing::RecordFields;
using testing::ScratchMount;
using testing::StopCode;
using testing::TempDir;
using testing::WriteWholeFile;

using Names = std::set<std::string>;

const std::string kMarker = "\x1A";

std::string Content(std::size_t bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) text += static_cast<char>('A' + i % 19);
  return text;
}

std::string TwoLineTrailer() {
  RecordFields fields;
  fields.comments = 2;
  return CommentBlockBytes(NumberedLines(2)) + RecordBytes(fields);
}

// A file with a marker and a two-line trailer, and what it holds once the trailer is removed.
struct ArtFile {
  std::string content;
  std::string bytes;
};

ArtFile Art(std::size_t contentBytes = 300) {
  const std::string content = Content(contentBytes) + kMarker;
  return {content, content + TwoLineTrailer()};
}

using Operation = void (TrailerStore::*)(const std::string&);
const std::vector<std::pair<const char*, Operation>> kRewrites = {
    {"StripSauce", &TrailerStore::StripSauce},
    {"WriteSauce", &TrailerStore::WriteSauce},
};

struct Rig {
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
  TrailerStore store{files};
};

struct FileStatus {
  mode_t mode;
  uid_t owner;
  gid_t group;
  bool isLink;
};

FileStatus StatusOf(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return {0, 0, 0, false};
  return {status.st_mode & 07777, status.st_uid, status.st_gid, S_ISLNK(status.st_mode)};
}

TEST(TempNameTest, LastThreeCharactersBecomeNew) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FOO.ANS", "FOO.NEW"}, {"README", "REANEW"},     {"ABC", "NEW"}, {"AB", "NEW"}, {"", "NEW"},
      {"ART.NEW", "ART.NEW"}, {"bild.äöü", "bild.NEW"},  // characters, not bytes
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(TempName(name), expected) << name;
}

TEST(TempNameTest, ANameEndingInNewIsRewrittenInPlaceOfItself) {
  for (const char* name : {"ART.NEW", "ARTNEW", "NEW"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const ArtFile art = Art();
    WriteWholeFile(dir / name, art.bytes);
    Rig rig;
    rig.store.ReadSauce(dir / name);
    rig.store.WriteSauce(dir / name);
    EXPECT_EQ(ReadWholeFile(dir / name), art.bytes);
    rig.store.StripSauce(dir / name);
    EXPECT_EQ(ReadWholeFile(dir / name), art.content);
    EXPECT_EQ(FileNames(dir), Names{name});
  }
}

TEST(TempNameTest, FilesAlreadyBearingTheTemporaryNameSurvive) {
  TempDir dir;
  const ArtFile art = Art();
  WriteWholeFile(dir / "FOO.ANS", art.bytes);
  WriteWholeFile(dir / "FOO.NEW", "somebody's file");
  WriteWholeFile(dir / "FOO.NEW-1", "another one");
  WriteWholeFile(dir / "victim", "pointed at");
  std::filesystem::create_symlink("victim", dir / "BAR.NEW");
  std::filesystem::create_symlink("nothing-yet", dir / "BAZ.NEW");
  WriteWholeFile(dir / "BAR.ANS", art.bytes);
  WriteWholeFile(dir / "BAZ.ANS", art.bytes);
  Rig rig;
  rig.store.ReadSauce(dir / "FOO.ANS");
  for (const char* name : {"FOO.ANS", "BAR.ANS", "BAZ.ANS"}) {
    rig.store.StripSauce(dir / name);
    EXPECT_EQ(ReadWholeFile(dir / name), art.content) << name;
  }
  EXPECT_EQ(ReadWholeFile(dir / "FOO.NEW"), "somebody's file");
  EXPECT_EQ(ReadWholeFile(dir / "FOO.NEW-1"), "another one");
  EXPECT_EQ(ReadWholeFile(dir / "victim"), "pointed at");
  EXPECT_TRUE(StatusOf(dir / "BAR.NEW").isLink);
  EXPECT_TRUE(StatusOf(dir / "BAZ.NEW").isLink);
  EXPECT_FALSE(std::filesystem::exists(dir / "nothing-yet"));
  EXPECT_EQ(FileNames(dir), (Names{"BAR.ANS", "BAR.NEW", "BAZ.ANS", "BAZ.NEW", "FOO.ANS", "FOO.NEW",
                                   "FOO.NEW-1", "victim"}));
}

TEST(RewriteTest, ASymbolicLinkStaysALinkAndItsTargetIsRewritten) {
  TempDir dir;
  std::filesystem::create_directory(dir / "store");
  const ArtFile art = Art();
  WriteWholeFile(dir / "store/REAL.ANS", art.bytes);
  std::filesystem::create_symlink("store/REAL.ANS", dir / "LINK.ANS");
  Rig rig;
  rig.store.ReadSauce(dir / "LINK.ANS");
  std::copy_n("Edited", 6, rig.store.record.title.begin());

  rig.store.WriteSauce(dir / "LINK.ANS");
  EXPECT_TRUE(StatusOf(dir / "LINK.ANS").isLink);
  EXPECT_EQ(std::filesystem::read_symlink(dir / "LINK.ANS"), "store/REAL.ANS");
  RecordFields edited;
  edited.title = "Edited";
  edited.comments = 2;
  EXPECT_EQ(ReadWholeFile(dir / "store/REAL.ANS"),
            art.content + CommentBlockBytes(NumberedLines(2)) + RecordBytes(edited));

  rig.store.StripSauce(dir / "LINK.ANS");
  EXPECT_TRUE(StatusOf(dir / "LINK.ANS").isLink);
  EXPECT_EQ(ReadWholeFile(dir / "store/REAL.ANS"), art.content);
  EXPECT_EQ(FileNames(dir / "store"), Names{"REAL.ANS"});
  EXPECT_EQ(FileNames(dir), (Names{"LINK.ANS", "store"}));
}

TEST(RewriteTest, PermissionBitsAreKept) {
  for (const mode_t mode : {0600, 0640, 0604, 0664, 0755, 01640}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    const ArtFile art = Art();
    WriteWholeFile(path, art.bytes);
    chmod(path.c_str(), mode);
    Rig rig;
    rig.store.ReadSauce(path);
    rig.store.WriteSauce(path);
    EXPECT_EQ(StatusOf(path).mode, mode) << "after writing";
    rig.store.StripSauce(path);
    EXPECT_EQ(StatusOf(path).mode, mode) << "after removal";
    EXPECT_EQ(ReadWholeFile(path), art.content);
  }
}

TEST(RewriteTest, OwnerAndGroupAreKeptWhereTheProcessMaySetThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const ArtFile art = Art();
  WriteWholeFile(path, art.bytes);
  ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  chmod(path.c_str(), 02640);  // set-group-id stays with the group it belongs to
  Rig rig;
  rig.store.ReadSauce(path);
  rig.store.StripSauce(path);
  const FileStatus status = StatusOf(path);
  EXPECT_EQ(status.owner, 1234u);
  EXPECT_EQ(status.group, 5678u);
  EXPECT_EQ(status.mode, 02640u);
  EXPECT_EQ(ReadWholeFile(path), art.content);
}

TEST(RewriteTest, AReadOnlyFileIsNeverChanged) {
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const ArtFile art = Art();
  WriteWholeFile(path, art.bytes);
  WriteWholeFile(dir / "PLAIN.ANS", "no trailer");
  chmod(path.c_str(), 0444);
  chmod((dir / "PLAIN.ANS").c_str(), 0444);
  Rig rig;
  EXPECT_FALSE(rig.store.HasSauce(path)) << "shown as without a trailer";
  rig.store.record.comments = 0;
  rig.store.StripSauce(path);
  rig.store.WriteSauce(path);
  rig.store.WriteSauce(dir / "PLAIN.ANS");
  EXPECT_EQ(ReadWholeFile(path), art.bytes);
  EXPECT_EQ(ReadWholeFile(dir / "PLAIN.ANS"), "no trailer");
  EXPECT_EQ(StatusOf(path).mode, 0444u);
  EXPECT_EQ(FileNames(dir), (Names{"ART.ANS", "PLAIN.ANS"}));
}

// Runs `operation` on a file in a directory where no file can be created: in a child process
// holding an ordinary user's rights, since root may create files anywhere.
testing::ChildResult RunWithoutRightToCreate(TempDir& dir, const std::string& path,
                                             const std::function<void(TrailerStore&)>& operation) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    chown(dir.Path().c_str(), kNobody, kNobody);
    chown(path.c_str(), kNobody, kNobody);
  }
  chmod(dir.Path().c_str(), 0555);
  return testing::RunInChild([&] {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(253);
    ProcessStopper stopper;
    FileSystem files(stopper);
    TrailerStore store(files);
    store.ReadSauce(path);
    operation(store);
  });
}

TEST(RewriteFailureTest, NoRoomForTheCopyStopsWithTheCodeAndKeepsTheOriginal) {
  for (const auto& [name, rewrite] : kRewrites) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    const ArtFile art = Art();
    WriteWholeFile(path, art.bytes);
    const testing::ChildResult result =
        RunWithoutRightToCreate(dir, path, [&](TrailerStore& store) { (store.*rewrite)(path); });
    if (result.exitCode == 253) GTEST_SKIP() << "cannot take an ordinary user's rights";
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.output.substr(0, 21), "Runtime error 005 at ");
    EXPECT_EQ(ReadWholeFile(path), art.bytes);
    EXPECT_EQ(FileNames(dir), Names{"ART.ANS"});
  }
}

TEST(RewriteFailureTest, AddingATrailerNeedsNoNewFile) {
  TempDir dir;
  const std::string path = dir / "PLAIN.ANS";
  WriteWholeFile(path, "plain");
  const testing::ChildResult result = RunWithoutRightToCreate(dir, path, [&](TrailerStore& store) {
    store.record.comments = 0;
    store.WriteSauce(path);
  });
  if (result.exitCode == 253) GTEST_SKIP() << "cannot take an ordinary user's rights";
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadWholeFile(path), "plain" + kMarker + std::string(128, '\0'));
}

TEST(RewriteFailureTest, AFullDiskStopsWith101AndKeepsTheOriginal) {
  TempDir dir;
  const ScratchMount disk(dir.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string path = dir / "ART.ANS";
  const ArtFile art = Art(40 * 1024);  // its copy cannot fit beside it
  for (const auto& [name, rewrite] : kRewrites) {
    SCOPED_TRACE(name);
    WriteWholeFile(path, art.bytes);
    // The real stop: no destructor runs after it, only the undo steps.
    const testing::ChildResult result = testing::RunInChild([&] {
      ProcessStopper stopper;
      FileSystem files(stopper);
      TrailerStore store(files);
      store.ReadSauce(path);
      (store.*rewrite)(path);
    });
    EXPECT_EQ(result.exitCode, 101);
    EXPECT_EQ(result.output.substr(0, 21), "Runtime error 101 at ");
    EXPECT_EQ(ReadWholeFile(path), art.bytes);
    EXPECT_EQ(FileNames(dir), Names{"ART.ANS"});
  }
}

TEST(RewriteFailureTest, AnAppendThatDoesNotFitIsCutBack) {
  TempDir dir;
  const ScratchMount disk(dir.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string path = dir / "PLAIN.ANS";
  const std::string content = Content(64 * 1024 - 60);  // room for the marker and part of a record
  WriteWholeFile(path, content);
  Rig rig;
  EXPECT_EQ(StopCode([&] { rig.store.WriteSauce(path); }), 101);
  EXPECT_EQ(ReadWholeFile(path), content);
}

TEST(RewriteFailureTest, AWriteProtectedDiskIsReadButStopsWith150AtTheFirstWrite) {
  TempDir dir;
  ScratchMount disk(dir.Path().string(), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const ArtFile art = Art();
  WriteWholeFile(dir / "ART.ANS", art.bytes);
  WriteWholeFile(dir / "PLAIN.ANS", "plain");
  ASSERT_TRUE(disk.MakeReadOnly());
  Rig rig;
  EXPECT_TRUE(rig.store.HasSauce(dir / "ART.ANS"));
  rig.store.ReadSauce(dir / "ART.ANS");
  EXPECT_EQ(rig.store.CommentLinesInUse(), 2);
  for (const auto& [name, rewrite] : kRewrites) {
    EXPECT_EQ(StopCode([&] { (rig.store.*rewrite)(dir / "ART.ANS"); }), 150) << name;
  }
  rig.store.record.comments = 0;
  EXPECT_EQ(StopCode([&] { rig.store.WriteSauce(dir / "PLAIN.ANS"); }), 150);
  EXPECT_EQ(ReadWholeFile(dir / "ART.ANS"), art.bytes);
  EXPECT_EQ(ReadWholeFile(dir / "PLAIN.ANS"), "plain");
}

}  // namespace
}  // namespace kolvare
