// The information options: --help, -h and --version answer with their text and exit code 0, and
// every other first argument is left alone for the directory scan. The built binary is also run,
// without a terminal for the options and inside tmux for arguments that only look like options.
#include "app/command_options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

constexpr const char* kVersionLine = "Kolvare 1.0\n";

TEST(CommandOptions, VersionPrintsTheVersionLine) {
  std::ostringstream out, errors;
  EXPECT_EQ(AnswerInformationOption({"--version"}, out, errors), 0);
  EXPECT_EQ(out.str(), kVersionLine);
  EXPECT_EQ(errors.str(), "");
}

TEST(CommandOptions, HelpAndShortHelpPrintTheSameUsageThatFitsTheTerminal) {
  std::ostringstream help, shortHelp, errors;
  EXPECT_EQ(AnswerInformationOption({"--help"}, help, errors), 0);
  EXPECT_EQ(AnswerInformationOption({"-h"}, shortHelp, errors), 0);
  EXPECT_EQ(help.str(), shortHelp.str());

  const std::string text = help.str();
  EXPECT_EQ(text.rfind("Usage: kolvare ", 0), 0u) << text;
  for (const char* mention : {"DIRECTORY/", "MASK", "FILE", "first argument", "F1", "Enter",
                              "Alt-E", "Esc", "Alt-X", "--version", "kolvare(1)"}) {
    EXPECT_NE(text.find(mention), std::string::npos) << mention;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_EQ(text.back(), '\n');
}

TEST(CommandOptions, OnlyTheFirstArgumentCounts) {
  std::ostringstream out, errors;
  EXPECT_EQ(AnswerInformationOption({"--version", "art/"}, out, errors), 0);
  EXPECT_EQ(out.str(), kVersionLine);

  std::ostringstream none;
  EXPECT_EQ(AnswerInformationOption({"art/", "--help"}, none, errors), std::nullopt);
  EXPECT_EQ(AnswerInformationOption({"*.ANS", "--version"}, none, errors), std::nullopt);
  EXPECT_EQ(none.str(), "");
}

// An output like /dev/full: every write fails for want of space.
class FullDevice : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
};

TEST(CommandOptions, AnAnswerThatCannotBeWrittenEndsWithOneAndAMessage) {
  for (const char* option : {"--help", "-h", "--version"}) {
    FullDevice device;
    std::ostream out(&device);
    std::ostringstream errors;
    EXPECT_EQ(AnswerInformationOption({option}, out, errors), 1) << option;
    EXPECT_EQ(errors.str(), "kolvare: write error: No space left on device\n") << option;
  }
}

class NotAnOptionTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(NotAnOptionTest, IsLeftToTheScanAndPrintsNothing) {
  std::ostringstream out, errors;
  EXPECT_EQ(AnswerInformationOption(GetParam(), out, errors), std::nullopt);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errors.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandOptions, NotAnOptionTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{""},
                      std::vector<std::string>{"-x"}, std::vector<std::string>{"--foo"},
                      std::vector<std::string>{"-H"}, std::vector<std::string>{"--HELP"},
                      std::vector<std::string>{"-help"}, std::vector<std::string>{"--help=all"},
                      std::vector<std::string>{"--versio"}, std::vector<std::string>{"-v"},
                      std::vector<std::string>{"art/"}, std::vector<std::string>{"art\\"},
                      std::vector<std::string>{"*.ANS"}, std::vector<std::string>{"art/*.ans"},
                      std::vector<std::string>{"README"}));

// --- The built binary ---

TEST(KolvareCommand, VersionPrintsOneLineAndExitsZeroWithoutATerminal) {
  const CommandResult run = RunCommand(ShellQuoted(KOLVARE_BINARY) + " --version 2>&1");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, kVersionLine);
}

TEST(KolvareCommand, HelpPrintsTheUsageAndExitsZeroWithoutATerminal) {
  std::ostringstream expected, errors;
  AnswerInformationOption({"--help"}, expected, errors);
  for (const char* option : {" --help", " -h"}) {
    const CommandResult run = RunCommand(ShellQuoted(KOLVARE_BINARY) + option + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << option;
    EXPECT_EQ(run.output, expected.str()) << option;
  }
}

TEST(KolvareCommand, AnAnswerToAFullDeviceEndsWithOneAndAMessage) {
  for (const char* option : {" --help", " --version"}) {
    // Standard error to the captured output, standard output to the full device.
    const CommandResult run = RunCommand(ShellQuoted(KOLVARE_BINARY) + option + " 2>&1 >/dev/full");
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_EQ(run.output, "kolvare: write error: No space left on device\n") << option;
  }
}

// Runs the binary in a detached 80x25 tmux pane inside `directory` and answers, once the program
// has ended, its exit code and the pane's text. The pane stays until the server is killed.
class TmuxRun {
 public:
  explicit TmuxRun(const TempDir& scratch)
      : socket_(scratch / "tmux.socket"), exitCodeFile_(scratch / "exit-code") {}
  ~TmuxRun() { std::system((Tmux() + " kill-server >/dev/null 2>&1").c_str()); }

  // `drawn` is a text the final screen must hold; waiting for it lets tmux finish reading the
  // program's last output before the pane is captured.
  CommandResult Run(const std::string& directory, const std::string& argument,
                    const std::string& drawn) {
    const std::string script = "cd " + ShellQuoted(directory) + " && " +
                               ShellQuoted(KOLVARE_BINARY) + " " + ShellQuoted(argument) +
                               "; echo $? >" + ShellQuoted(exitCodeFile_) + "; exec sleep 60";
    CommandResult result;
    if (RunCommand(Tmux() + " new-session -d -x 80 -y 25 " + ShellQuoted(script)).exitCode != 0) {
      return result;
    }
    std::string exitCode;
    for (int tries = 0; tries < 200 && !exitCode.ends_with('\n'); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (std::filesystem::exists(exitCodeFile_)) exitCode = ReadWholeFile(exitCodeFile_);
    }
    if (!exitCode.ends_with('\n')) return result;
    result.exitCode = std::stoi(exitCode);
    for (int tries = 0; tries < 40; ++tries) {
      result.output = RunCommand(Tmux() + " capture-pane -p").output;
      if (result.output.find(drawn) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return result;
  }

 private:
  std::string Tmux() const { return "tmux -f /dev/null -S " + ShellQuoted(socket_); }
  std::string socket_;
  std::string exitCodeFile_;
};

bool TmuxInstalled() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TEST(KolvareCommand, ArgumentsThatLookLikeOptionsAreMasksThatMatchNothing) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it)";
  for (const char* argument : {"-x", "--foo"}) {
    TempDir scratch;
    const std::string art = scratch / "art";
    std::filesystem::create_directory(art);
    WriteWholeFile(art + "/GREETING.ANS", "hello\x1a");
    WriteWholeFile(art + "/logo.asc", "logo");

    TmuxRun tmux(scratch);
    const CommandResult run = tmux.Run(art, argument, "Files Found");
    EXPECT_EQ(run.exitCode, 0) << argument;
    EXPECT_NE(run.output.find("   0 Files Found"), std::string::npos) << argument << "\n"
                                                                      << run.output;
    EXPECT_EQ(run.output.find("GREETING"), std::string::npos) << argument;
  }
}

}  // namespace
}  // namespace kolvare::testing
