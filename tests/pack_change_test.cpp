// A change the browser makes to a member of a ZIP whose archive cannot be written: refused with a
// note on row 11, the archive on disk as it was, and the member shown as the archive holds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "app/browser/browser.h"
#include "pack/pack_folders.h"
#include "tests/support/pack_contents.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/session_rig.h"
#include "tests/support/zip_builder.h"

namespace kolvare::testing {
namespace {

constexpr KeyWord kRight = MakeKeyWord(scan_code::kRight, 0);

// Art that does not compress: the archive written anew takes as much room as the old one.
std::string NoisyArt(std::size_t count) {
  return Noise(count) + "\x1a" + RecordBytes(RecordFields{});
}

// The member as the archive on disk holds it, read through the installed pack folders.
std::string MemberBytes(FileSystem& files, const std::string& path) {
  File file;
  EXPECT_EQ(files.OpenForReading(file, path), 0);
  std::string bytes(files.Identify(file).length, '\0');
  files.ReadAt(file, 0, bytes.data(), bytes.size());
  files.CloseFile(file);
  return bytes;
}

std::string PackOf(const std::string& art) {
  return BuildZip({.members = {{.name = "A.ANS", .content = art}}});
}

std::string Note(const VideoMemory& screen) {
  return CellsText(screen, 11, 11, 59);
}

struct HeldLock {
  explicit HeldLock(const std::string& path) : descriptor(open(path.c_str(), O_RDONLY)) {
    EXPECT_EQ(flock(descriptor, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { close(descriptor); }
  int descriptor;
};

// Right into the pack, Alt-E on its member, then one more display.
std::vector<VideoMemory> EraseInPack(SessionRig& s, std::function<void()> beforeErase = {}) {
  s.rig.device.ThenType({kRight});
  s.rig.device.ThenType({key::kAltE}, std::move(beforeErase));
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  return s.rig.device.screensAtWait;
}

// The fixture's archive is one the browser writes: erased, then put back byte for byte by Alt-U.
TEST(PackChange, AMemberErasedIsWrittenAndAltUPutsItBack) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  const std::string art = NoisyArt(100);
  s.AddFile("PACK.ZIP", PackOf(art));
  s.rig.device.ThenType({kRight});
  s.rig.device.ThenType({key::kAltE});
  std::string erased;
  s.rig.device.ThenType({MakeKeyWord(scan_code::kAltU, 0)},
                        [&] { erased = MemberBytes(s.files, s.Path("PACK.ZIP/A.ANS")); });
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(CellsText(screens[2], 6, 30, 44), "Sauce Not Found");
  EXPECT_EQ(Note(screens[3]), "Last change undone                               ");
  EXPECT_EQ(CellsText(screens[3], 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(erased, art.substr(0, art.size() - 128));
  EXPECT_EQ(MemberBytes(s.files, s.Path("PACK.ZIP/A.ANS")), art);
}

TEST(PackChange, AnArchiveAnotherProgramHoldsIsLeftAsItWas) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  s.AddFile("PACK.ZIP", PackOf(NoisyArt(100)));
  const std::string before = s.FileBytes("PACK.ZIP");
  std::unique_ptr<HeldLock> lock;
  const auto screens =
      EraseInPack(s, [&] { lock = std::make_unique<HeldLock>(s.Path("PACK.ZIP")); });
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Note(screens[2]), "File held by another program: nothing written    ");
  EXPECT_EQ(CellsText(screens[2], 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(s.FileBytes("PACK.ZIP"), before);
}

TEST(PackChange, AnArchiveChangedSinceTheDisplayIsLeftAsTheOtherProgramWroteIt) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  s.AddFile("PACK.ZIP", PackOf(NoisyArt(100)));
  const std::string theirs = PackOf(NoisyArt(120));
  const auto screens = EraseInPack(s, [&] { WriteWholeFile(s.Path("PACK.ZIP"), theirs); });
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Note(screens[2]), "File changed on disk: shown anew, nothing written");
  EXPECT_EQ(s.FileBytes("PACK.ZIP"), theirs);
}

TEST(PackChange, AnArchiveThatDoesNotFitOnTheDiskIsLeftAndTheMemberShownAsItIs) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  ScratchMount disk(s.directory.Path().string(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
  s.AddFile("PACK.ZIP", PackOf(NoisyArt(40 * 1024)));
  const std::string before = s.FileBytes("PACK.ZIP");
  s.rig.device.ThenType({kRight});
  s.rig.device.ThenType({key::kAltE});
  s.rig.device.ThenType({MakeKeyWord(scan_code::kAltU, 0)});
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(Note(screens[2]), "PACK.ZIP not written: the disk is full           ");
  EXPECT_EQ(CellsText(screens[2], 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(Note(screens[3]), "Nothing to undo                                  ");
  EXPECT_EQ(s.FileBytes("PACK.ZIP"), before);
}

}  // namespace
}  // namespace kolvare::testing
