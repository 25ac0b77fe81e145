// The command line: which first arguments start a command for scripts, what the GNU parsing makes
// of a whole line (or which usage problem it finds), and the help text, which must name every
// option the manual page documents. The built binary is also run: --help and --version without a
// terminal, and inside tmux for arguments that only look like options, which stay the browser's.
#include "app/command_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

using Arguments = std::vector<std::string>;

class StartsScriptCommandTest : public ::testing::TestWithParam<std::pair<Arguments, bool>> {};

TEST_P(StartsScriptCommandTest, OnlyAnExactOptionAsTheFirstArgument) {
  const auto& [arguments, starts] = GetParam();
  EXPECT_EQ(StartsScriptCommand(arguments), starts);
}

INSTANTIATE_TEST_SUITE_P(
    CommandOptions, StartsScriptCommandTest,
    ::testing::Values(
        // Options of the commands for scripts, and the information options.
        std::pair{Arguments{"--list"}, true}, std::pair{Arguments{"--json", "--list"}, true},
        std::pair{Arguments{"--title=Neon", "A.ANS"}, true},
        std::pair{Arguments{"--comments-from", "-", "A.ANS"}, true},
        std::pair{Arguments{"--strip"}, true}, std::pair{Arguments{"--print"}, true},
        std::pair{Arguments{"--help"}, true}, std::pair{Arguments{"-h"}, true},
        std::pair{Arguments{"--version", "art/"}, true},
        // Everything else stays the browser's argument, as it always was.
        std::pair{Arguments{}, false}, std::pair{Arguments{""}, false},
        std::pair{Arguments{"-x"}, false}, std::pair{Arguments{"--foo"}, false},
        std::pair{Arguments{"-r", "--list"}, false}, std::pair{Arguments{"--lis"}, false},
        std::pair{Arguments{"--list=x"}, false}, std::pair{Arguments{"--help=all"}, false},
        std::pair{Arguments{"--HELP"}, false}, std::pair{Arguments{"-help"}, false},
        std::pair{Arguments{"--versio"}, false}, std::pair{Arguments{"-v"}, false},
        std::pair{Arguments{"--", "--list"}, false}, std::pair{Arguments{"art/", "--list"}, false},
        std::pair{Arguments{"*.ANS"}, false}, std::pair{Arguments{"README"}, false}));

TEST(CommandOptions, ADoubleDashFirstHandsTheNextArgumentToTheBrowser) {
  EXPECT_EQ(BrowserArguments({"--", "--list"}), (Arguments{"--list"}));
  EXPECT_EQ(BrowserArguments({"--"}), Arguments{});
  EXPECT_EQ(BrowserArguments({"art/", "--"}), (Arguments{"art/", "--"}));
}

TEST(CommandOptions, ListTakesItsModifiersAndPathsInAnyOrder) {
  const ParsedCommand parsed = ParseScriptCommand({"--list", "art/", "-r", "--json", "b", "--"});
  ASSERT_TRUE(parsed.command) << parsed.usageProblem;
  EXPECT_EQ(parsed.command->mode, ScriptMode::List);
  EXPECT_EQ(parsed.command->format, ListFormat::Json);
  EXPECT_EQ(parsed.command->descent, Descent::Subdirectories);
  EXPECT_EQ(parsed.command->paths, (Arguments{"art/", "b"}));
}

TEST(CommandOptions, FieldOptionsKeepTheirTextsAndLeaveTheOthersAlone) {
  const ParsedCommand parsed = ParseScriptCommand(
      {"--title=Neon Harbour", "A.ANS", "--group", "", "--comments-from", "-", "--", "-x"});
  ASSERT_TRUE(parsed.command) << parsed.usageProblem;
  const ScriptCommand& command = *parsed.command;
  EXPECT_EQ(command.mode, ScriptMode::SetFields);
  EXPECT_EQ(command.changes.title, "Neon Harbour");
  EXPECT_EQ(command.changes.author, std::nullopt);
  EXPECT_EQ(command.changes.group, "");
  EXPECT_EQ(command.changes.commentsFrom, "-");
  EXPECT_EQ(command.paths, (Arguments{"A.ANS", "-x"}));
}

TEST(CommandOptions, PrintTakesAWidth) {
  const ParsedCommand parsed = ParseScriptCommand({"--print", "--width", "132", "A.ANS"});
  ASSERT_TRUE(parsed.command) << parsed.usageProblem;
  EXPECT_EQ(parsed.command->mode, ScriptMode::Print);
  EXPECT_EQ(parsed.command->width, 132);
}

TEST(CommandOptions, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParseScriptCommand({"--list", "--strip", "--help"}).command->mode, ScriptMode::Help);
  EXPECT_EQ(ParseScriptCommand({"--strip", "-h"}).command->mode, ScriptMode::Help);
  EXPECT_EQ(ParseScriptCommand({"--version", "art/"}).command->mode, ScriptMode::Version);
}

class UsageProblemTest : public ::testing::TestWithParam<std::pair<Arguments, std::string>> {};

TEST_P(UsageProblemTest, IsWordedAsAGnuToolWouldWordIt) {
  const auto& [arguments, problem] = GetParam();
  const ParsedCommand parsed = ParseScriptCommand(arguments);
  EXPECT_FALSE(parsed.command);
  EXPECT_EQ(parsed.usageProblem, problem);
}

INSTANTIATE_TEST_SUITE_P(
    CommandOptions, UsageProblemTest,
    ::testing::Values(
        std::pair{Arguments{"--list", "--foo"}, "unrecognized option '--foo'"},
        std::pair{Arguments{"--list", "-x"}, "invalid option -- 'x'"},
        std::pair{Arguments{"--list", "-xr"}, "invalid option -- 'x'"},
        std::pair{Arguments{"--list", "-rx"}, "invalid option -- 'x'"},
        std::pair{Arguments{"--list=all"}, "option '--list' doesn't allow an argument"},
        std::pair{Arguments{"--list", "--recursive=yes"},
                  "option '--recursive' doesn't allow an argument"},
        std::pair{Arguments{"--title"}, "option '--title' requires an argument"},
        std::pair{Arguments{"--strip"}, "missing FILE operand"},
        std::pair{Arguments{"--title", "Neon"}, "missing FILE operand"},
        std::pair{Arguments{"--print"}, "missing FILE operand"},
        std::pair{Arguments{"--print", "A.ANS", "B.ANS"}, "--print takes one FILE, not 2"},
        std::pair{Arguments{"--list", "--strip", "A.ANS"},
                  "--list and --strip cannot be used together"},
        std::pair{Arguments{"--title", "Neon", "--strip", "A.ANS"},
                  "--title and --strip cannot be used together"},
        std::pair{Arguments{"--json", "--print", "A.ANS"},
                  "--json and --print cannot be used together"},
        std::pair{Arguments{"--json"}, "--json needs --list"},
        std::pair{Arguments{"--width", "80", "A.ANS"}, "--width needs --print"},
        std::pair{Arguments{"--output", "A.PNG", "A.ANS"}, "--output needs --render"},
        std::pair{Arguments{"--render", "--graphics", "kitty", "A.ANS"},
                  "--render and --graphics cannot be used together"},
        std::pair{Arguments{"--print", "-o", "A.PNG", "A.ANS"},
                  "--print and --output cannot be used together"},
        std::pair{Arguments{"--render", "A.ANS", "B.ANS"}, "--render takes one FILE, not 2"},
        std::pair{Arguments{"--render", "--letter-spacing", "10", "A.ANS"},
                  "invalid letter spacing '10' (8 or 9)"},
        std::pair{Arguments{"--print", "--graphics", "png", "A.ANS"},
                  "invalid graphics 'png' (text, kitty, sixel or iterm)"},
        std::pair{Arguments{"--print", "--width", "0", "A.ANS"},
                  "invalid width '0' (a number of columns, 1 to 1024)"},
        std::pair{Arguments{"--print", "--width=80x", "A.ANS"},
                  "invalid width '80x' (a number of columns, 1 to 1024)"}));

// Every option, as the help text and the manual page must both name it.
const std::vector<std::string> kEveryOption = {
    "--list",   "-r",      "--recursive", "--json",          "--title",
    "--author", "--group", "--strip",     "--print",         "--width",
    "--help",   "-h",      "--version",   "--comments-from", "--graphics",
    "--render", "-o",      "--output",    "--font",          "--letter-spacing",
    "--aspect"};

TEST(CommandOptions, HelpNamesEveryOptionAndFitsTheTerminal) {
  const std::string text(UsageText());
  EXPECT_EQ(text.rfind("Usage: kolvare ", 0), 0u) << text;
  for (const std::string& option : kEveryOption) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
    if (option.starts_with("--")) {
      EXPECT_TRUE(StartsScriptCommand({option})) << option;
    }
  }
  for (const char* mention : {"DIRECTORY/", "MASK", "FILE", "first argument", "F1", "Enter",
                              "Alt-E", "Esc", "Alt-X", "kolvare(1)"}) {
    EXPECT_NE(text.find(mention), std::string::npos) << mention;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_EQ(text.back(), '\n');
}

// Each option must head a paragraph of its own: be a word of a line that follows ".TP" or ".TQ".
TEST(CommandOptions, ManualPageDocumentsEveryOption) {
  std::istringstream page(ReadWholeFile(KOLVARE_SOURCE_DIR "/docs/kolvare.1"));
  std::set<std::string> headed;
  bool heading = false;
  for (std::string line; std::getline(page, line);) {
    if (heading) {
      std::istringstream words(line);
      for (std::string word; words >> word;) headed.insert(word);
    }
    heading = line.starts_with(".TP") || line.starts_with(".TQ");
  }
  for (std::string option : kEveryOption) {
    for (std::size_t dash = option.find('-'); dash != std::string::npos;
         dash = option.find('-', dash + 2))
      option.replace(dash, 1, "\\-");
    EXPECT_TRUE(headed.contains(option)) << option;
  }
}

// --- The built binary ---

ProgramResult Kolvare(const Arguments& arguments) {
  Arguments command = {KOLVARE_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command, ".");
}

TEST(KolvareCommand, HelpAndVersionAnswerWithoutATerminal) {
  for (const Arguments& arguments :
       {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--strip", "--help"}}) {
    const ProgramResult run = Kolvare(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments.front();
    EXPECT_EQ(run.out, UsageText()) << arguments.front();
    EXPECT_EQ(run.err, "");
  }
  const ProgramResult version = Kolvare({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Kolvare 1.0\n");
}

TEST(KolvareCommand, AnAnswerToAFullDeviceEndsWithOneAndAMessage) {
  TempDir directory;
  WriteWholeFile(directory / "A.ANS", "art");
  for (const char* option : {"--help", "--version", "--list"}) {
    // Standard error to the captured output, standard output to the full device.
    const CommandResult run =
        RunCommand("cd " + ShellQuoted(directory.Path().string()) + " && " +
                   ShellQuoted(KOLVARE_BINARY) + " " + option + " 2>&1 >/dev/full");
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_EQ(run.output, "kolvare: write error: No space left on device\n") << option;
  }
}

TEST(KolvareCommand, AUsageProblemIsOneLineAndAHintWithStatus2) {
  const ProgramResult run = Kolvare({"--list", "--foo"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kolvare: unrecognized option '--foo'\n"
            "Try 'kolvare --help' for more information.\n");
}

bool TmuxInstalled() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// The browser in an 80x25 pane of a directory holding the files "--list", "-x" and GREETING.ANS.
class BrowserArgumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it)";
    for (const char* name : {"--list", "-x", "GREETING.ANS"}) WriteWholeFile(art / name, "art");
  }

  std::unique_ptr<TmuxSession> Browse(const std::string& arguments) {
    return std::make_unique<TmuxSession>(std::string("exec '") + KOLVARE_BINARY + "' " + arguments,
                                         TmuxOptions{.directory = art.Path().string()});
  }

  TempDir art;
};

TEST_F(BrowserArgumentTest, ArgumentsThatLookLikeOptionsAreTheBrowsersMasks) {
  for (const char* argument : {"-x", "--foo"}) {
    const auto pane = Browse(argument);
    ASSERT_TRUE(pane->WaitForText("Files Found")) << argument;
    if (std::string(argument) == "--foo") {
      EXPECT_EQ(pane->WaitForExit(), 0);
      EXPECT_NE(pane->Row(5).find("   0 Files Found"), std::string::npos) << pane->Row(5);
    } else {
      ASSERT_TRUE(pane->WaitForText("Sauce Not Found")) << pane->Row(6);
      EXPECT_NE(pane->Row(5).find("   1 Files Found"), std::string::npos) << pane->Row(5);
      EXPECT_EQ(pane->Row(6), "  File  :     -x          ...Sauce Not Found");
      pane->SendKeys({"Escape"});
      EXPECT_EQ(pane->WaitForExit(), 0);
    }
  }
}

TEST_F(BrowserArgumentTest, ADoubleDashMakesTheNextArgumentTheBrowsersMask) {
  const auto pane = Browse("-- --list");
  ASSERT_TRUE(pane->WaitForText("Sauce Not Found")) << pane->Row(6);
  EXPECT_NE(pane->Row(5).find("   1 Files Found"), std::string::npos) << pane->Row(5);
  EXPECT_EQ(pane->Row(6), "  File  :     --list      ...Sauce Not Found");
  pane->SendKeys({"Escape"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

}  // namespace
}  // namespace kolvare::testing
