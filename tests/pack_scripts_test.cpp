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

  const ProgramResult cover = Kolvare({"--list", "--json", "."});
  EXPECT_NE(cover.out.find(R"({"path":"./PACK.ZIP","diz":"BEST PACK 1996","sauce":false})"),
            std::string::npos)
      << cover.out;

  const ProgramResult one = Kolvare({"--print", "PACK.ZIP/LOGO.ANS"});
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_NE(one.out.find("LOGO"), std::string::npos);
  EXPECT_EQ(Kolvare({"--list", "PACK.ZIP/MISSING.ANS"}).exitCode, 1);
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
