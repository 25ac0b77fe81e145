// The Debian package: cpack -G DEB on the build tree that built this test makes
// kolvare_1.0_amd64.deb, whose control fields name the package, the libraries it needs (none for
// the static binary) and what it does, and which, unpacked with dpkg -x into a scratch root, holds
// the binary, the compressed manual page, the changelog, the copyright file and lintian's notes on
// the static binary under /usr and nothing else; the unpacked binary runs, and lintian finds
// nothing to say.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "art/art_format.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

bool Installed(const char* program) {
  return RunProgram({"sh", "-c", std::string("command -v ") + program}, ".").exitCode == 0;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("dpkg-deb") || !Installed("dpkg-shlibdeps"))
      GTEST_SKIP() << "dpkg-dev is missing (scripts/test.sh installs it)";
    const ProgramResult made =
        RunProgram({KOLVARE_CPACK, "-G", "DEB", "--config", KOLVARE_BUILD_DIR "/CPackConfig.cmake",
                    "-B", output.Path().string()},
                   output.Path().string());
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    ASSERT_TRUE(fs::is_regular_file(Package())) << made.out;
  }

  std::string Package() const { return output / "kolvare_1.0_amd64.deb"; }
  std::string Field(const std::string& name) const {
    return RunProgram({"dpkg-deb", "--field", Package(), name}, ".").out;
  }

  TempDir output;
};

TEST_F(PackageTest, NamesItselfAndTheLibrariesItNeeds) {
  EXPECT_EQ(Field("Package"), "kolvare\n");
  EXPECT_EQ(Field("Version"), "1.0\n");
  EXPECT_EQ(Field("Architecture"), "amd64\n");
  // The binary is linked statically unless the build says otherwise (the sanitizers' builds):
  // then it needs no library at all, else each it links is named.
  const bool linkedStatically = RunProgram({"ldd", KOLVARE_BINARY}, ".").exitCode != 0;
  const std::string depends = Field("Depends");
  for (const char* library :
       {"libc6", "libstdc++6", "libtinfo6", "libpng16-16", "libsixel1", "libfreetype6"})
    EXPECT_EQ(depends.find(library) == std::string::npos, linkedStatically) << depends;
  EXPECT_EQ(Field("Recommends"), "console-data, console-setup-linux, fonts-amiga\n");
  EXPECT_EQ(Field("Maintainer"), "Kolvare developers <dev@kolvare.example.org>\n");
}

// What a user reads in apt: every format the art engine reads and every command is named.
TEST_F(PackageTest, DescribesTodaysFormatsAndCommands) {
  std::string description = Field("Description");
  for (std::size_t at; (at = description.find("\n ")) != std::string::npos;)
    description.replace(at, 2, " ");
  for (const FormatRow& row : FormatTable()) {
    if (row.name.empty()) continue;
    EXPECT_NE(description.find(row.name), std::string::npos) << row.name;
  }
  for (const char* command : {"F2", "F3", "F4", "Alt-U", "--list", "--check", "--fix", "--apply",
                              "--title", "--strip", "--print", "--render"})
    EXPECT_NE(description.find(command), std::string::npos) << command;
}

TEST_F(PackageTest, LintianFindsNothing) {
  if (!Installed("lintian")) GTEST_SKIP() << "lintian is missing (scripts/test.sh installs it)";
  const ProgramResult lint = RunProgram({"lintian", "--no-cfg", Package()}, ".");
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  EXPECT_EQ(lint.out, "");
}

TEST_F(PackageTest, UnpacksToTheBinaryAndTheManualPageOnly) {
  const TempDir root;
  const ProgramResult unpacked = RunProgram({"dpkg", "-x", Package(), root.Path().string()}, ".");
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;

  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root.Path()))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root.Path()).string());
  EXPECT_EQ(files, (std::set<std::string>{"usr/bin/kolvare", "usr/share/man/man1/kolvare.1.gz",
                                          "usr/share/doc/kolvare/changelog.gz",
                                          "usr/share/doc/kolvare/copyright",
                                          "usr/share/lintian/overrides/kolvare"}));

  const std::string binary = root / "usr/bin/kolvare";
  EXPECT_NE(fs::status(binary).permissions() & fs::perms::others_exec, fs::perms::none);
  const ProgramResult version = RunProgram({binary, "--version"}, ".");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Kolvare 1.0\n");
  const std::string page = root / "usr/share/man/man1/kolvare.1.gz";
  EXPECT_EQ(RunProgram({"gzip", "-dc", page}, ".").out,
            ReadWholeFile(KOLVARE_SOURCE_DIR "/docs/kolvare.1"));
}

}  // namespace
}  // namespace kolvare::testing
