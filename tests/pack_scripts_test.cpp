// The commands for scripts on packs made by Info-ZIP zip and bsdtar: an archive named as a PATH
// means its members, PACK.ZIP/MEMBER one member, -r enters the archives a tree holds (a pack in a
// pack too), and the JSON names each member's archive, member and method, an archive's cover as
// "diz". Records are read from the members' bytes as they went in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace kolvare {
namespace {

using testing::ProgramResult;
using testing::RunCommand;
using testing::RunProgram;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteWholeFile;

class PackScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path() / "in");
    std::filesystem::create_directories(dir_.Path() / "tree" / "deep");
    WriteWholeFile(dir_ / "in/LOGO.ANS", "\x1b[1;36mLOGO\x1b[0m\r\n");
    WriteWholeFile(dir_ / "in/NOTE.TXT", "plain\r\n");
    WriteWholeFile(dir_ / "in/FILE_ID.DIZ", "BEST PACK 1996\r\n");
    ASSERT_EQ(Kolvare({"--title", "Packed logo", "--author", "Artist", "--date", "19961231",
                       "in/LOGO.ANS"})
                  .exitCode,
              0);
    Shell(
        "cd in && zip -q -9 ../PACK.ZIP LOGO.ANS NOTE.TXT FILE_ID.DIZ && zip -q INNER.ZIP LOGO.ANS"
        " && zip -q ../tree/deep/OUTER.ZIP INNER.ZIP && bsdtar -czf ../tree/ART.TGZ LOGO.ANS");
  }
  ProgramResult Kolvare(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KOLVARE_BINARY);
    return RunProgram(arguments, dir_.Path().string());
  }
  void Shell(const std::string& command) {
    ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir_.Path().string()) + " && " + command).exitCode, 0);
  }
  TempDir dir_;
};

TEST_F(PackScriptsTest, AnArchiveIsItsMembersAndTheJsonNamesWhereEachLies) {
  const ProgramResult list = Kolvare({"--list", "PACK.ZIP"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out,
            "PACK.ZIP/FILE_ID.DIZ\t-\nPACK.ZIP/LOGO.ANS\tPacked logo\tArtist\t\t19961231\t0\n"
            "PACK.ZIP/NOTE.TXT\t-\n");

  const ProgramResult json = Kolvare({"--list", "--json", "PACK.ZIP/*.ANS"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_TRUE(json.out.starts_with(
      R"({"path":"PACK.ZIP/LOGO.ANS","archive":"PACK.ZIP","member":"LOGO.ANS",)"
      R"("method":"Deflated","sauce":true,"title":"Packed logo","author":"Artist",)"))
      << json.out;

  // A pack longer than the tail a listing reads is told by its first bytes all the same.
  Shell(
      "yes 'a line of stored art' | head -c 40000 > in/LONG.ASC && cd in &&"
      " zip -q -0 ../LONG.ZIP LONG.ASC FILE_ID.DIZ");
  const ProgramResult cover = Kolvare({"--list", "--json", "."});
  for (const std::string pack : {"PACK.ZIP", "LONG.ZIP"}) {
    EXPECT_NE(
        cover.out.find(R"({"path":"./)" + pack + R"(","diz":"BEST PACK 1996","sauce":false})"),
        std::string::npos)
        << cover.out;
  }

  const ProgramResult one = Kolvare({"--print", "PACK.ZIP/LOGO.ANS"});
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_NE(one.out.find("LOGO"), std::string::npos);
  EXPECT_EQ(Kolvare({"--list", "PACK.ZIP/MISSING.ANS"}).exitCode, 1);
}

std::string Unzipped(const std::string& archive, const std::string& member) {
  return RunCommand("unzip -p " + ShellQuoted(archive) + " " + ShellQuoted(member)).output;
}

TEST_F(PackScriptsTest, ChangesToMembersOfAZipAreOneRewriteAndTheOtherMembersStayByteForByte) {
  const std::string logo = Unzipped(dir_ / "PACK.ZIP", "LOGO.ANS");
  const std::string note = Unzipped(dir_ / "PACK.ZIP", "NOTE.TXT");
  const ProgramResult set = Kolvare(
      {"--title", "Retitled", "--date", "19970101", "PACK.ZIP/LOGO.ANS", "PACK.ZIP/FILE_ID.DIZ"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(dir_ / "PACK.ZIP")).exitCode, 0);
  const std::string changed = Unzipped(dir_ / "PACK.ZIP", "LOGO.ANS");
  ASSERT_GE(changed.size(), 128u);
  EXPECT_EQ(changed.substr(0, changed.size() - 128), logo.substr(0, logo.size() - 128));
  EXPECT_EQ(changed.substr(changed.size() - 128, 7 + 8), "SAUCE00Retitled");
  EXPECT_EQ(Unzipped(dir_ / "PACK.ZIP", "NOTE.TXT"), note);
  EXPECT_NE(Unzipped(dir_ / "PACK.ZIP", "FILE_ID.DIZ").find("SAUCE00Retitled"), std::string::npos);
  EXPECT_EQ(Kolvare({"--list", "PACK.ZIP/LOGO.ANS"}).out,
            "PACK.ZIP/LOGO.ANS\tRetitled\tArtist\t\t19970101\t0\n");
}

TEST_F(PackScriptsTest, AnEncryptedMemberIsRefusedWithTheRewritersReason) {
  Shell("cd in && zip -q -P secret ../LOCKED.ZIP LOGO.ANS");
  const std::string before = testing::ReadWholeFile(dir_ / "LOCKED.ZIP");
  const ProgramResult set = Kolvare({"--title", "New", "LOCKED.ZIP/LOGO.ANS"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_EQ(set.err, "kolvare: LOCKED.ZIP/LOGO.ANS: read-only: it is encrypted\n");
  EXPECT_EQ(testing::ReadWholeFile(dir_ / "LOCKED.ZIP"), before);
}

TEST_F(PackScriptsTest, ReadOnlyPacksRefuseAChangeWithANoteAndStayAsTheyWere) {
  const std::string before = testing::ReadWholeFile(dir_ / "tree/ART.TGZ");
  const ProgramResult set = Kolvare(
      {"--title", "New", "tree/ART.TGZ/LOGO.ANS", "tree/deep/OUTER.ZIP/INNER.ZIP/LOGO.ANS"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_EQ(set.err,
            "kolvare: tree/ART.TGZ/LOGO.ANS: read-only: inside a tar pack\n"
            "kolvare: tree/deep/OUTER.ZIP/INNER.ZIP/LOGO.ANS: read-only: inside a pack inside a "
            "pack\n");
  EXPECT_EQ(testing::ReadWholeFile(dir_ / "tree/ART.TGZ"), before);
}

// A member past the bound the pack folders hold whole (its first 32 MiB and its last held): shown,
// listed and changed as the same file outside the pack is, the rest of it copied from the pack.
TEST_F(PackScriptsTest, AMemberPastTheHeldBoundIsShownListedAndChangedAsTheLooseFile) {
  std::string art;
  for (int row = 0; art.size() < (std::size_t{33} << 20); ++row)
    art += "\x1b[1;3" + std::to_string(row % 8) + "m" + std::string(78, '\xB1') + "\r\n";
  std::filesystem::create_directories(dir_.Path() / "big");
  WriteWholeFile(dir_ / "big/BIG.ANS", art);
  ASSERT_EQ(Kolvare({"--title", "Big", "big/BIG.ANS"}).exitCode, 0);
  Shell("cd big && zip -q ../BIG.ZIP BIG.ANS");
  const std::string loose = Kolvare({"--list", "big/BIG.ANS"}).out;
  EXPECT_TRUE(loose.starts_with("big/BIG.ANS\tBig\t")) << loose;
  EXPECT_EQ(Kolvare({"--list", "BIG.ZIP"}).out, "BIG.ZIP/BIG.ANS" + loose.substr(11));
  const ProgramResult shown = Kolvare({"--print", "BIG.ZIP/BIG.ANS"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  const ProgramResult looseShown = Kolvare({"--print", "big/BIG.ANS"});
  EXPECT_TRUE(shown.out == looseShown.out) << shown.err;

  EXPECT_EQ(Kolvare({"--title", "Bigger", "BIG.ZIP/BIG.ANS"}).exitCode, 0);
  EXPECT_EQ(Kolvare({"--title", "Bigger", "big/BIG.ANS"}).exitCode, 0);
  EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(dir_ / "BIG.ZIP")).exitCode, 0);
  EXPECT_TRUE(Unzipped(dir_ / "BIG.ZIP", "BIG.ANS") ==
              testing::ReadWholeFile(dir_ / "big/BIG.ANS"));
}

TEST_F(PackScriptsTest, WhatIsWrongWithAnArchiveIsNotedBeforeItsMembers) {
  testing::BuiltArchive archive;
  archive.members = {{.name = "../UP.ANS", .content = "up"}, {.name = "OK.ANS", .content = "ok"}};
  WriteWholeFile(dir_ / "BAD.ZIP", testing::BuildZip(archive));
  const std::string whole = testing::ReadWholeFile(dir_ / "PACK.ZIP");
  WriteWholeFile(dir_ / "CUT.ZIP", whole.substr(0, whole.size() - 30));
  const ProgramResult list = Kolvare({"--list", "BAD.ZIP", "CUT.ZIP"});
  // A member left out is a note; an archive not read whole fails as an unreadable file does.
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_EQ(list.out, "BAD.ZIP/OK.ANS\t-\n");
  EXPECT_EQ(list.err,
            "kolvare: BAD.ZIP: member ../UP.ANS left out: its name climbs out of the archive\n"
            "kolvare: CUT.ZIP: it has no ZIP end record (not a ZIP archive, or cut short)\n");
}

TEST_F(PackScriptsTest, RecursionEntersArchivesFoundInTheTreeAndPacksInPacks) {
  const ProgramResult list = Kolvare({"--list", "-r", "tree/*.ANS"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out,
            "tree/ART.TGZ/LOGO.ANS\tPacked logo\tArtist\t\t19961231\t0\n"
            "tree/deep/OUTER.ZIP/INNER.ZIP/LOGO.ANS\tPacked logo\tArtist\t\t19961231\t0\n");
}

}  // namespace
}  // namespace kolvare
