// Archives as folders of the DOS services: packs made by Info-ZIP zip, bsdtar and the tests' LHA
// encoder searched, looked at and read through the ordinary file services, every member compared
// with the bytes that went in; hostile names left out with a note, a changed archive read again,
// and nothing of it seen while no folders are installed.
#include "pack/pack_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_search.h"
#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "tests/support/console_rig.h"
#include "tests/support/lha_encoders.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace kolvare {
namespace {

using testing::BuildZip;
using testing::BuiltArchive;
using testing::RunCommand;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteWholeFile;

const std::string kArt =
    "\x1b[1;33mPACKED\x1b[0m\r\n" + std::string(400, '\xdb') + "\r\n\x1aSAUCE00";
const std::string kOther = "\x1b[0;31mSECOND\x1b[0m\r\n";
const std::string kDiz = "COOL PACK \xb3 1996\r\nline two\r\n";

struct Folders {
  Folders() : installed(packs) {}
  PackFolders packs;
  ArchiveFoldersInstalled installed;
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};

  std::string Read(const std::string& path) {
    File file;
    if (const int code = files.OpenForReading(file, path); code != 0)
      return "code " + std::to_string(code);
    const std::uint64_t length = files.Identify(file).length;
    std::string bytes(length, '\0');
    files.ReadAt(file, 0, bytes.data(), bytes.size());
    return bytes;
  }
};

std::vector<std::string> Search(const std::string& mask) {
  std::vector<std::string> names;
  DirectorySearch search;
  for (int code = SearchFirst(mask, SearchAttribute::kArchive, search); code == 0;
       code = SearchNext(search))
    names.push_back(search.Name());
  std::sort(names.begin(), names.end());
  return names;
}

void RunIn(const TempDir& dir, const std::string& command) {
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) + " && " + command).exitCode, 0)
      << command;
}

// PACK.ZIP: A.ANS, SUB/B.ANS, FILE_ID.DIZ and INNER.ZIP holding C.ANS.
void MakePack(const TempDir& dir) {
  std::filesystem::create_directories(dir.Path() / "in" / "SUB");
  WriteWholeFile(dir / "in/A.ANS", kArt);
  WriteWholeFile(dir / "in/SUB/B.ANS", kOther);
  WriteWholeFile(dir / "in/FILE_ID.DIZ", kDiz);
  WriteWholeFile(dir / "in/C.ANS", kOther + kArt);
  RunIn(dir,
        "cd in && zip -q -0 INNER.ZIP C.ANS && zip -q -r ../PACK.ZIP A.ANS SUB FILE_ID.DIZ "
        "INNER.ZIP");
}

TEST(PackFoldersTest, AZipIsAFolderOfItsMembersReadThroughTheFileServices) {
  TempDir dir;
  MakePack(dir);
  Folders folders;
  const std::string pack = dir / "PACK.ZIP";
  EXPECT_EQ(KindOfPath(pack), PathKind::RegularFile);
  EXPECT_EQ(KindOfPath(pack + "/"), PathKind::Directory);
  EXPECT_EQ(KindOfPath(pack + "/SUB"), PathKind::Directory);
  EXPECT_EQ(KindOfPath(pack + "/A.ANS"), PathKind::RegularFile);
  EXPECT_EQ(KindOfPath(pack + "/NONE.ANS"), PathKind::Missing);
  EXPECT_TRUE(IsArchiveFolder(pack));
  EXPECT_FALSE(IsArchiveFolder(dir / "in/A.ANS"));

  EXPECT_EQ(Search(pack + "/*.ANS"), (std::vector<std::string>{"A.ANS", "SUB/B.ANS"}));
  EXPECT_EQ(Search(pack + "/*.*"),
            (std::vector<std::string>{"A.ANS", "FILE_ID.DIZ", "INNER.ZIP", "SUB/B.ANS"}));
  EXPECT_EQ(Search(pack + "/SUB/*.*"), (std::vector<std::string>{"B.ANS"}));
  EXPECT_EQ(Search(pack + "/a.ans"), (std::vector<std::string>{"A.ANS"}));
  const DirectoryListing listing = ReadDirectory(pack + "/", "*.ANS");
  EXPECT_EQ(listing.code, 0);
  EXPECT_EQ(listing.files.size(), 2u);
  EXPECT_EQ(SubdirectoriesOf(pack + "/").code, 0);

  EXPECT_EQ(folders.Read(pack + "/A.ANS"), kArt);
  EXPECT_EQ(folders.Read(pack + "/SUB/B.ANS"), kOther);
  EXPECT_EQ(folders.Read(pack + "/INNER.ZIP/C.ANS"), kOther + kArt);
  EXPECT_TRUE(IsArchiveFolder(pack + "/INNER.ZIP"));
  EXPECT_EQ(Search(pack + "/INNER.ZIP/*.ANS"), (std::vector<std::string>{"C.ANS"}));

  const std::optional<MemberPlace> place = folders.packs.PlaceOf(pack + "/SUB/B.ANS");
  const std::optional<MemberPlace> deflated = folders.packs.PlaceOf(pack + "/A.ANS");
  ASSERT_TRUE(deflated);
  EXPECT_EQ(deflated->member.method, "Deflated");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->archive, pack);
  EXPECT_EQ(place->member.name, "SUB/B.ANS");
  EXPECT_EQ(place->member.method, "Stored");
  EXPECT_EQ(folders.packs.Cover(pack), "COOL PACK \xe2\x94\x82 1996\nline two");
}

TEST(PackFoldersTest, MembersAreReadOnlyWithANoteNamingTheFormat) {
  TempDir dir;
  MakePack(dir);
  RunIn(dir, "cd in && bsdtar -czf ../ART.TGZ A.ANS");
  Folders folders;
  File file;
  EXPECT_EQ(folders.files.OpenExisting(file, dir / "ART.TGZ/A.ANS"), kAccessDenied);
  EXPECT_EQ(ReadOnlyNote(dir / "ART.TGZ/A.ANS"), "read-only: inside a tar pack");
  EXPECT_EQ(ReadOnlyNote(dir / "PACK.ZIP/INNER.ZIP/C.ANS"),
            "read-only: inside a pack inside a pack");
  EXPECT_EQ(folders.Read(dir / "ART.TGZ/A.ANS"), kArt);
  EXPECT_EQ(ReadOnlyNote(dir / "in/A.ANS"), "");
}

TEST(PackFoldersTest, AnLhaPackIsReadByTheProgramsOwnReaderWhateverItsMethod) {
  TempDir dir;
  WriteWholeFile(dir / "OLD.LZH", testing::LhaArchiveBytes({
                                      {.name = "A.ANS", .content = kArt, .method = "-lh1-"},
                                      {.name = "SUB/B.ANS", .content = kOther, .method = "-lz5-"},
                                  }));
  Folders folders;
  EXPECT_EQ(Search(dir / "OLD.LZH/*.ANS"), (std::vector<std::string>{"A.ANS", "SUB/B.ANS"}));
  EXPECT_EQ(folders.Read(dir / "OLD.LZH/A.ANS"), kArt);
  EXPECT_EQ(folders.Read(dir / "OLD.LZH/SUB/B.ANS"), kOther);
  const std::optional<MemberPlace> place = folders.packs.PlaceOf(dir / "OLD.LZH/A.ANS");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->member.method, "-lh1-");
  EXPECT_EQ(ReadOnlyNote(dir / "OLD.LZH/A.ANS"), "read-only: inside an LHA pack");
}

TEST(PackFoldersTest, ContentNotNameDecidesAndAChangedArchiveIsReadAgain) {
  TempDir dir;
  MakePack(dir);
  WriteWholeFile(dir / "NOTES.ZIP", "just text\r\n");
  RunIn(dir, "cp PACK.ZIP ART.ANS");
  Folders folders;
  EXPECT_FALSE(IsArchiveFolder(dir / "NOTES.ZIP"));
  EXPECT_EQ(KindOfPath(dir / "NOTES.ZIP/A.ANS"), PathKind::Missing);
  EXPECT_EQ(folders.Read(dir / "ART.ANS/A.ANS"), kArt);

  EXPECT_EQ(folders.Read(dir / "PACK.ZIP/A.ANS"), kArt);
  WriteWholeFile(dir / "in/A.ANS", kOther);
  RunIn(dir, "cd in && zip -q ../PACK.ZIP A.ANS");
  EXPECT_EQ(folders.Read(dir / "PACK.ZIP/A.ANS"), kOther);
}

TEST(PackFoldersTest, HostileNamesAreLeftOutWithANote) {
  TempDir dir;
  BuiltArchive archive;
  archive.members = {{.name = "../ESCAPE.ANS", .content = kArt},
                     {.name = "/ROOT.ANS", .content = kArt},
                     {.name = "BELL\x07.ANS", .content = kArt},
                     {.name = "SAFE.ANS", .content = kArt},
                     {.name = "SAFE.ANS", .content = kOther}};
  WriteWholeFile(dir / "BAD.ZIP", BuildZip(archive));
  Folders folders;
  EXPECT_EQ(Search(dir / "BAD.ZIP/*.*"), (std::vector<std::string>{"SAFE.ANS"}));
  EXPECT_EQ(folders.Read(dir / "BAD.ZIP/SAFE.ANS"), kArt);
  std::vector<std::string> problems;
  for (const PackProblem& problem : folders.packs.ProblemsOf(dir / "BAD.ZIP")) {
    EXPECT_EQ(problem.kind, PackProblem::Kind::LeftOut) << problem.text;
    problems.push_back(problem.text);
  }
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "member ../ESCAPE.ANS left out: its name climbs out of the archive",
                          "member /ROOT.ANS left out: its name starts at a root",
                          "member BELL\xef\xbf\xbd.ANS left out: its name holds control bytes",
                          "member SAFE.ANS left out: another member has the same name"}));
}

// Appends `tail` to the member through the file services, as a trailer's change writes.
void Append(FileSystem& files, const std::string& path, const std::string& tail) {
  File file;
  ASSERT_EQ(files.OpenExisting(file, path), 0);
  ASSERT_TRUE(files.LockExclusive(file));
  const std::uint64_t length = files.Identify(file).length;
  files.WriteAt(file, length, tail.data(), tail.size());
  files.FlushToDisk(file);
  EXPECT_EQ(files.Identify(file).length, length + tail.size());
  files.CloseFile(file);
}

TEST(PackFoldersTest, ABatchHoldsEveryChangeToAPackAndWritesItOnceAtItsEnd) {
  TempDir dir;
  MakePack(dir);
  Folders folders;
  const std::string pack = dir / "PACK.ZIP";
  const std::string before = testing::ReadWholeFile(pack);
  folders.packs.StartBatch();
  Append(folders.files, pack + "/A.ANS", "-first");
  Append(folders.files, pack + "/SUB/B.ANS", "-second");
  EXPECT_EQ(testing::ReadWholeFile(pack), before);
  EXPECT_TRUE(folders.packs.EndBatch().empty());
  EXPECT_EQ(folders.Read(pack + "/A.ANS"), kArt + "-first");
  EXPECT_EQ(folders.Read(pack + "/SUB/B.ANS"), kOther + "-second");
  EXPECT_EQ(folders.Read(pack + "/INNER.ZIP/C.ANS"), kOther + kArt);
  const auto unzipped = [&](const std::string& member) {
    return RunCommand("unzip -p " + ShellQuoted(pack) + " " + member).output;
  };
  EXPECT_EQ(unzipped("A.ANS"), kArt + "-first");
  EXPECT_EQ(unzipped("SUB/B.ANS"), kOther + "-second");

  // Without a batch each flush writes the pack at once.
  Append(folders.files, pack + "/A.ANS", "-third");
  EXPECT_EQ(unzipped("A.ANS"), kArt + "-first-third");
}

// A change held in a batch was made to the member as it was: another program's archive written
// in the meantime is left as that program wrote it.
TEST(PackFoldersTest, ABatchLeavesAPackWrittenByAnotherProgramMeanwhile) {
  TempDir dir;
  MakePack(dir);
  Folders folders;
  const std::string pack = dir / "PACK.ZIP";
  folders.packs.StartBatch();
  Append(folders.files, pack + "/A.ANS", "-first");
  const std::string theirs =
      testing::BuildZip({.members = {{.name = "A.ANS", .content = "their own, longer art"}}});
  testing::WriteWholeFile(pack, theirs);
  const std::vector<PackFolders::Unwritten> unwritten = folders.packs.EndBatch();
  ASSERT_EQ(unwritten.size(), 1u);
  EXPECT_EQ(unwritten[0].why, "it changed since it was read");
  EXPECT_EQ(testing::ReadWholeFile(pack), theirs);
}

TEST(PackFoldersTest, NothingIsAFolderWhileNoneAreInstalled) {
  TempDir dir;
  MakePack(dir);
  EXPECT_EQ(KindOfPath(dir / "PACK.ZIP/A.ANS"), PathKind::Missing);
  EXPECT_FALSE(IsArchiveFolder(dir / "PACK.ZIP"));
  EXPECT_TRUE(Search(dir / "PACK.ZIP/*.*").empty());
  testing::ThrowingStopper stopper;
  FileSystem files(stopper);
  File file;
  EXPECT_EQ(files.OpenForReading(file, dir / "PACK.ZIP/A.ANS"), kPathNotFound);
}

}  // namespace
}  // namespace kolvare
