// The installed command: `cmake --install` of the build tree that built this test puts the binary
// in bin and the manual page, compressed, in share/man/man1 of a temporary prefix, and the page
// renders without a single warning from groff or man.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

bool Installed(const char* program) {
  return RunCommand(std::string("command -v ") + program + " >/dev/null 2>&1").exitCode == 0;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_ =
        RunCommand(ShellQuoted(KOLVARE_CMAKE) + " --install " + ShellQuoted(KOLVARE_BUILD_DIR) +
                   " --prefix " + ShellQuoted(prefix_.Path().string()) + " 2>&1");
    ASSERT_EQ(install_.exitCode, 0) << install_.output;
  }

  std::string Page() const { return prefix_ / "share/man/man1/kolvare.1.gz"; }

  TempDir prefix_;
  CommandResult install_;
};

TEST_F(InstallTest, PutsTheBinaryInBinAndTheManualPageInSection1) {
  const fs::path binary = prefix_.Path() / "bin/kolvare";
  ASSERT_TRUE(fs::is_regular_file(binary));
  EXPECT_NE(fs::status(binary).permissions() & fs::perms::owner_exec, fs::perms::none);

  ASSERT_TRUE(fs::is_regular_file(Page()));
  EXPECT_EQ(RunCommand("gzip -dc " + ShellQuoted(Page())).output,
            ReadWholeFile(KOLVARE_SOURCE_DIR "/docs/kolvare.1"));
}

TEST_F(InstallTest, ManualPageRendersWithoutWarningsInGroff) {
  if (!Installed("groff")) GTEST_SKIP() << "groff is missing (scripts/test.sh installs groff-base)";
  // Both terminal devices: a plain ASCII terminal lacks glyphs that UTF-8 has.
  for (const char* device : {"utf8", "ascii"}) {
    const CommandResult render = RunCommand("gzip -dc " + ShellQuoted(Page()) +
                                            " | groff -ww -z -man -T" + device + " 2>&1");
    EXPECT_EQ(render.exitCode, 0) << device;
    EXPECT_EQ(render.output, "") << device;
  }
}

TEST_F(InstallTest, ManShowsTheWholePageWithoutWarnings) {
  if (!Installed("man")) GTEST_SKIP() << "man is missing (scripts/test.sh installs man-db)";
  const TempDir scratch;
  const std::string warnings = scratch / "warnings";
  const CommandResult shown = RunCommand("MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings -l " +
                                         ShellQuoted(Page()) + " 2>" + ShellQuoted(warnings));
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(ReadWholeFile(warnings), "");
  for (const char* heading :
       {"KOLVARE(1)", "NAME", "SYNOPSIS", "ARGUMENTS", "OPTIONS", "KEYS", "EDITING", "FILE FORMAT",
        "SAFETY", "EXIT STATUS", "ENVIRONMENT", "Kolvare 1.0"}) {
    EXPECT_NE(shown.output.find(heading), std::string::npos) << heading;
  }
}

}  // namespace
}  // namespace kolvare::testing
