// No file is ever damaged by a change to its trailer. The file keeps its inode and all that hangs
// on it (hard links, permissions, owner, extended attributes), a link stays a link, no other file
// is created in the directory (which needs no write permission), and a read-only file stays as it
// is. A file that is no longer what the display showed, or that another process holds locked, is
// left alone. A failure (a full disk, a write-protected disk) stops with its code and leaves the
// old trailer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/shared/trailer_store.h"
#include "platform/dos/process_stopper.h"
#include "tests/support/child_process.h"
#include "tests/support/console_rig.h"
#include "tests/support/file_names.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_dir.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

namespace fs = std::filesystem;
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

std::string TwoLineTrailer(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  fields.comments = 2;
  return CommentBlockBytes(NumberedLines(2)) + RecordBytes(fields);
}

std::string NewRecord(std::size_t fileLength) {
  RecordFields fields = testing::NewRecordFields(fileLength);
  fields.title = "Fresh";
  return RecordBytes(fields);
}

// What a key does to the file the display just showed, and the bytes before and after.
struct Edit {
  const char* name;
  std::string before;
  std::string after;
  TrailerEdit edit;
};

TrailerEdit Titled(const std::string& title) {
  TrailerChange change;
  change.title.emplace();
  const std::string padded = testing::Padded(title, 35);
  std::memcpy(change.title->data(), padded.data(), padded.size());
  return change;
}

std::vector<Edit> Edits(std::size_t contentBytes = 300) {
  const std::string content = Content(contentBytes);
  const std::string marked = content + kMarker;
  return {
      {"removal", marked + TwoLineTrailer("Title"), marked, TrailerRemoval{}},
      {"replacement", marked + TwoLineTrailer("Title"), marked + TwoLineTrailer("Retitled"),
       Titled("Retitled")},
      {"replacement adding the marker", content + TwoLineTrailer("Title"),
       marked + TwoLineTrailer("Retitled"), Titled("Retitled")},
      {"new record", content, marked + NewRecord(content.size()), Titled("Fresh")},
  };
}

// The change a key makes, on the file as the display showed it.
void Apply(FileSystem& files, const TrailerStore& store, const Edit& edit,
           const std::string& path) {
  const testing::FixedClock clock;
  if (store.ShownTail()) ChangeTrailer(files, path, edit.edit, clock, store.ShownTail());
}

// The display, then the key.
void ShowThenApply(FileSystem& files, TrailerStore& store, const Edit& edit,
                   const std::string& path) {
  store.ReadSauce(path);
  Apply(files, store, edit, path);
}

struct Rig {
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
  TrailerStore store{files};

  void ShowThenApply(const Edit& edit, const std::string& path) {
    kolvare::ShowThenApply(files, store, edit, path);
  }
};

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

// Names created, moved or removed in a directory while it is watched.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const fs::path& directory)
      : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(descriptor_, directory.c_str(),
                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~DirectoryWatch() { close(descriptor_); }
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  std::vector<std::string> NamesTouched() const {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(descriptor_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        names.emplace_back(event->len > 0 ? event->name : "?");
        at += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int descriptor_;
};

TEST(InPlaceTest, TheFileKeepsItsInodeLinksModeAndAttributesAndNoOtherNameIsMade) {
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, edit.before);
    fs::create_hard_link(path, dir / "OTHER.ANS");
    chmod(path.c_str(), 0640);
    const bool attributes = setxattr(path.c_str(), "user.kolvare", "kept", 4, 0) == 0;
    const struct stat before = StatusOf(path);
    Rig rig;
    const DirectoryWatch watch(dir.Path());

    rig.ShowThenApply(edit, path);

    EXPECT_EQ(watch.NamesTouched(), std::vector<std::string>{});
    const struct stat after = StatusOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWholeFile(dir / "OTHER.ANS"), edit.after) << "the other name sees the change";
    if (attributes) {
      char value[8] = {};
      EXPECT_EQ(getxattr(path.c_str(), "user.kolvare", value, sizeof value), 4);
      EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(FileNames(dir), (Names{"ART.ANS", "OTHER.ANS"}));
  }
}

TEST(InPlaceTest, ASymbolicLinkStaysALinkAndItsTargetIsChanged) {
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.name);
    TempDir dir;
    fs::create_directory(dir / "store");
    WriteWholeFile(dir / "store/REAL.ANS", edit.before);
    fs::create_symlink("store/REAL.ANS", dir / "LINK.ANS");
    Rig rig;
    rig.ShowThenApply(edit, dir / "LINK.ANS");
    EXPECT_EQ(fs::read_symlink(dir / "LINK.ANS"), "store/REAL.ANS");
    EXPECT_EQ(ReadWholeFile(dir / "store/REAL.ANS"), edit.after);
    EXPECT_EQ(FileNames(dir / "store"), Names{"REAL.ANS"});
  }
}

TEST(InPlaceTest, PermissionBitsOwnerAndGroupAreKept) {
  const bool root = geteuid() == 0;
  for (const mode_t mode : {0600, 0640, 0604, 0664, 0755, 01640, 02640, 04755}) {
    for (const Edit& edit : Edits()) {
      SCOPED_TRACE(edit.name + std::string(" ") + std::to_string(mode));
      TempDir dir;
      const std::string path = dir / "ART.ANS";
      WriteWholeFile(path, edit.before);
      if (root) {
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
      }
      chmod(path.c_str(), mode);
      Rig rig;
      rig.ShowThenApply(edit, path);
      EXPECT_EQ(ReadWholeFile(path), edit.after);
      const struct stat status = StatusOf(path);
      EXPECT_EQ(status.st_mode & 07777, mode);
      if (root) {
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 5678u);
      }
    }
  }
}

TEST(InPlaceTest, AReadOnlyFileIsNeverChanged) {
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, edit.before);
    chmod(path.c_str(), 0444);
    Rig rig;
    rig.store.ReadSauce(path);
    EXPECT_TRUE(rig.store.ShownFileIsReadOnly());
    Apply(rig.files, rig.store, edit, path);
    EXPECT_EQ(ReadWholeFile(path), edit.before);
    EXPECT_EQ(StatusOf(path).st_mode & 07777, 0444u);
  }
}

// In a child holding an ordinary user's rights, since root may create files anywhere.
TEST(InPlaceTest, ADirectoryWithoutWritePermissionIsNoObstacle) {
  constexpr uid_t kNobody = 65534;
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, edit.before);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(dir.Path().c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    chmod(dir.Path().c_str(), 0555);
    const testing::ChildResult result = testing::RunInChild([&] {
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(253);
      ProcessStopper stopper;
      FileSystem files(stopper);
      TrailerStore store(files);
      ShowThenApply(files, store, edit, path);
    });
    if (result.exitCode == 253) GTEST_SKIP() << "cannot take an ordinary user's rights";
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(ReadWholeFile(path), edit.after);
    EXPECT_EQ(FileNames(dir), Names{"ART.ANS"});
  }
}

// Another program's change between the display and the key.
struct Meanwhile {
  const char* name;
  std::function<void(const TempDir& dir, const std::string& path)> change;
};

std::vector<Meanwhile> ChangesMeanwhile() {
  return {
      {"end rewritten in place",
       [](const TempDir&, const std::string& path) {
         std::string bytes = ReadWholeFile(path);
         if (bytes.size() > 128) bytes.replace(bytes.size() - 121, 5, "Other");
         WriteWholeFile(path, bytes);
       }},
      {"grown",
       [](const TempDir&, const std::string& path) {
         WriteWholeFile(path, ReadWholeFile(path) + "more");
       }},
      {"another version renamed over it",
       [](const TempDir& dir, const std::string& path) {
         WriteWholeFile(dir / "VERSION", ReadWholeFile(path));
         fs::rename(dir / "VERSION", path);
       }},
  };
}

TEST(InPlaceTest, AFileChangedSinceTheDisplayIsLeftAlone) {
  for (const Meanwhile& meanwhile : ChangesMeanwhile()) {
    for (const Edit& edit : Edits()) {
      SCOPED_TRACE(edit.name + std::string(", ") + meanwhile.name);
      TempDir dir;
      const std::string path = dir / "ART.ANS";
      WriteWholeFile(path, edit.before);
      Rig rig;
      rig.store.ReadSauce(path);
      meanwhile.change(dir, path);
      const std::string changed = ReadWholeFile(path);
      Apply(rig.files, rig.store, edit, path);
      EXPECT_EQ(ReadWholeFile(path), changed);
      EXPECT_EQ(FileNames(dir), Names{"ART.ANS"});
      const bool hasRecord =
          changed.size() > 128 && changed.compare(changed.size() - 128, 5, "SAUCE") == 0;
      EXPECT_EQ(rig.store.ReadSauce(path), hasRecord) << "the next display finds the file as it is";
    }
  }
}

TEST(InPlaceTest, AFileAnotherProcessHoldsLockedIsLeftAloneUntilTheLockGoes) {
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, edit.before);
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    Rig rig;
    rig.ShowThenApply(edit, path);
    EXPECT_EQ(ReadWholeFile(path), edit.before);
    close(other);
    rig.ShowThenApply(edit, path);
    EXPECT_EQ(ReadWholeFile(path), edit.after);
  }
}

TEST(FailureTest, GrowingOnAFullDiskStopsWith101AndKeepsTheOldTrailer) {
  TempDir dir;
  const ScratchMount disk(dir.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  // Files of exactly two pages, so one more byte needs a page the disk does not have.
  const std::size_t trailerBytes = TwoLineTrailer("Title").size();
  const Edit growing = Edits(8192 - trailerBytes)[2];
  const std::vector<Edit> sameLength = Edits(8192 - trailerBytes - 1);
  WriteWholeFile(dir / "GROW.ANS", growing.before);
  WriteWholeFile(dir / "SAME.ANS", sameLength[1].before);
  ASSERT_EQ(fs::file_size(dir / "GROW.ANS"), 8192u);
  ASSERT_EQ(fs::file_size(dir / "SAME.ANS"), 8192u);
  const int filler = open((dir / "FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  while (write(filler, "f", 1) > 0) {
  }
  close(filler);

  // The real stop: no destructor runs after it, only the undo steps.
  const testing::ChildResult result = testing::RunInChild([&] {
    ProcessStopper stopper;
    FileSystem files(stopper);
    TrailerStore store(files);
    ShowThenApply(files, store, growing, dir / "GROW.ANS");
  });
  EXPECT_EQ(result.exitCode, 101);
  EXPECT_EQ(result.output.substr(0, 21), "Runtime error 101 at ");
  EXPECT_EQ(ReadWholeFile(dir / "GROW.ANS"), growing.before);

  // A replacement of the same length, and removal, need no room at all.
  Rig rig;
  rig.ShowThenApply(sameLength[1], dir / "SAME.ANS");
  EXPECT_EQ(ReadWholeFile(dir / "SAME.ANS"), sameLength[1].after);
  rig.ShowThenApply(sameLength[0], dir / "SAME.ANS");
  EXPECT_EQ(ReadWholeFile(dir / "SAME.ANS"), sameLength[0].after);
}

TEST(FailureTest, AnAppendThatDoesNotFitIsCutBack) {
  TempDir dir;
  const ScratchMount disk(dir.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::string path = dir / "PLAIN.ANS";
  const std::string content = Content(64 * 1024 - 60);  // room for the marker and part of a record
  WriteWholeFile(path, content);
  Rig rig;
  EXPECT_EQ(StopCode([&] { rig.ShowThenApply(Edits()[3], path); }), 101);
  EXPECT_EQ(ReadWholeFile(path), content);
}

TEST(FailureTest, AWriteProtectedDiskIsReadButStopsWith150AtTheFirstWrite) {
  TempDir dir;
  ScratchMount disk(dir.Path().string(), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  const std::vector<Edit> edits = Edits();
  for (std::size_t i = 0; i < edits.size(); ++i)
    WriteWholeFile(dir / std::to_string(i), edits[i].before);
  ASSERT_TRUE(disk.MakeReadOnly());
  Rig rig;
  ASSERT_TRUE(rig.store.ReadSauce(dir / "0"));
  EXPECT_EQ(rig.store.ShownTrailer().lines.size(), 2u);
  for (std::size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(edits[i].name);
    EXPECT_EQ(StopCode([&] { rig.ShowThenApply(edits[i], dir / std::to_string(i)); }), 150);
    EXPECT_EQ(ReadWholeFile(dir / std::to_string(i)), edits[i].before);
  }
}

}  // namespace
}  // namespace kolvare
