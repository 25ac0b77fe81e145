// The command line: which first arguments start a command for scripts, what the GNU parsing makes
// of a whole line (or which usage problem it finds), and the help text and the manual page, which
// must name every option of the table and no other. The built binary is also run: --help and
// --version without a terminal, and inside tmux for arguments that only look like options, which
// stay the browser's.
#include "app/commands/command_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/option_table.h"
#include "app/commands/usage_text.h"
#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

using Arguments = std::vector<std::string>;

class StartsScriptCommandTest : public ::testing::TestWithParam<std::pair<Arguments, bool>> {};

TEST_P(StartsScriptCommandTest, AnOptionOrAUniqueAbbreviationAsTheFirstArgument) {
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
        // Abbreviations, as getopt_long takes them; a value the option refuses is its problem.
        std::pair{Arguments{"--lis"}, true}, std::pair{Arguments{"--versio"}, true},
        std::pair{Arguments{"--ti=Neon", "A.ANS"}, true}, std::pair{Arguments{"--font"}, true},
        std::pair{Arguments{"--list=x"}, true}, std::pair{Arguments{"--help=all"}, true},
        // Everything else is the browser's argument, or a mistyped option.
        std::pair{Arguments{}, false}, std::pair{Arguments{""}, false},
        std::pair{Arguments{"-x"}, false}, std::pair{Arguments{"--foo"}, false},
        std::pair{Arguments{"-r", "--list"}, false}, std::pair{Arguments{"--li"}, false},
        std::pair{Arguments{"--HELP"}, false}, std::pair{Arguments{"-help"}, false},
        std::pair{Arguments{"---list"}, false}, std::pair{Arguments{"-v"}, false},
        std::pair{Arguments{"--", "--list"}, false}, std::pair{Arguments{"art/", "--list"}, false},
        std::pair{Arguments{"*.ANS"}, false}, std::pair{Arguments{"README"}, false}));

// A first argument beginning with "--" that is no option is refused unless it names a file.
TEST(CommandOptions, AMistypedFirstOptionIsNamedAsUnknownOrAmbiguous) {
  const std::vector<std::pair<Arguments, std::string>> cases = {
      {{"--lsit", "art"}, "unknown option --lsit (see kolvare --help)"},
      {{"--lsit=3"}, "unknown option --lsit (see kolvare --help)"},
      {{"--HELP"}, "unknown option --HELP (see kolvare --help)"},
      {{"--li", "art"}, "ambiguous option --li (--list or --lines; see kolvare --help)"},
      {{"--co"}, "ambiguous option --co (--comments-from or --colors; see kolvare --help)"},
      {{"--l"}, "ambiguous option --l (--list, --lines or --letter-spacing; see kolvare --help)"},
      {{"--lis"}, ""},
      {{"--font"}, ""},
      {{"--"}, ""},
      {{"-x"}, ""},
      {{"art"}, ""},
      {{}, ""},
  };
  for (const auto& [arguments, problem] : cases)
    EXPECT_EQ(FirstArgumentProblem(arguments), problem) << ::testing::PrintToString(arguments);
}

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

// Each accepted value of a field option, as the change it asks for.
TEST(CommandOptions, FieldOptionsTakeEveryValueTheyAccept) {
  struct Case {
    Arguments options;
    std::function<bool(const FieldChanges&)> holds;
    const char* what;
  };
  const auto type = [](int dataType, int fileType) {
    return [=](const FieldChanges& c) {
      return c.values.type && c.values.type->dataType == dataType &&
             c.values.type->fileType == fileType;
    };
  };
  const auto date = [](const FieldChanges& c) {
    return c.values.date == Bytes<8>{'1', '9', '9', '6', '0', '3', '0', '1'} && !c.dateToday;
  };
  const std::vector<Case> cases = {
      {{"--date", "19960301"}, date, "a date"},
      {{"--date=today"},
       [](const FieldChanges& c) { return c.dateToday && !c.values.date; },
       "today"},
      {{"--type", "ansi"}, type(1, 1), "ANSi"},
      {{"--type", "BIN"}, type(5, 0), "BinaryText"},
      {{"--type", "vector/wpg"}, type(3, 2), "Vector/WPG"},
      {{"--type", "LBM/IFF"}, type(2, 2), "LBM/IFF"},
      {{"--width", "0"}, [](const FieldChanges& c) { return c.values.measures.width == 0; }, "0"},
      {{"--width", "65535"},
       [](const FieldChanges& c) { return c.values.measures.width == 65535; },
       "65535"},
      {{"--lines", "25"},
       [](const FieldChanges& c) { return c.values.measures.lines == 25; },
       "lines"},
      {{"--ice", "on"}, [](const FieldChanges& c) { return c.values.iceColours == true; }, "on"},
      {{"--ice", "off"}, [](const FieldChanges& c) { return c.values.iceColours == false; }, "off"},
      {{"--letter-spacing", "none"},
       [](const FieldChanges& c) { return c.values.letterSpacing == LetterSpacing::None; },
       "none"},
      {{"--letter-spacing", "8"},
       [](const FieldChanges& c) { return c.values.letterSpacing == LetterSpacing::EightPixels; },
       "8"},
      {{"--letter-spacing", "9"},
       [](const FieldChanges& c) { return c.values.letterSpacing == LetterSpacing::NinePixels; },
       "9"},
      {{"--aspect", "none"},
       [](const FieldChanges& c) { return c.values.aspect == AspectRatio::None; },
       "none"},
      {{"--aspect", "Legacy"},
       [](const FieldChanges& c) { return c.values.aspect == AspectRatio::Legacy; },
       "legacy"},
      {{"--aspect", "square"},
       [](const FieldChanges& c) { return c.values.aspect == AspectRatio::Square; },
       "square"},
      {{"--font", "ibm vga 437"},
       [](const FieldChanges& c) { return c.values.font == FontField("IBM VGA 437"); },
       "font"},
      {{"--font", "Amiga mOsOul"},
       [](const FieldChanges& c) { return c.values.font == FontField("Amiga mOsOul"); },
       "font"},
      {{"--font-text", "My Own Font"},
       [](const FieldChanges& c) { return c.fontText == "My Own Font" && !c.values.font; },
       "font text"},
  };
  for (const Case& one : cases) {
    Arguments arguments = one.options;
    arguments.push_back("A.ANS");
    const ParsedCommand parsed = ParseScriptCommand(arguments);
    ASSERT_TRUE(parsed.command) << one.what << ": " << parsed.usageProblem;
    EXPECT_EQ(parsed.command->mode, ScriptMode::SetFields) << one.what;
    EXPECT_TRUE(one.holds(parsed.command->changes)) << one.what;
  }
}

TEST(CommandOptions, WriteModesTakeRecursionAndADryRun) {
  const ParsedCommand set = ParseScriptCommand({"--ice", "on", "-r", "--dry-run", "art"});
  ASSERT_TRUE(set.command) << set.usageProblem;
  EXPECT_EQ(set.command->mode, ScriptMode::SetFields);
  EXPECT_EQ(set.command->descent, Descent::Subdirectories);
  EXPECT_EQ(set.command->rehearsal, Rehearsal::DryRun);
  const ParsedCommand strip = ParseScriptCommand({"--strip", "-r", "art"});
  ASSERT_TRUE(strip.command) << strip.usageProblem;
  EXPECT_EQ(strip.command->descent, Descent::Subdirectories);
  EXPECT_EQ(strip.command->rehearsal, Rehearsal::Write);
  const ParsedCommand apply = ParseScriptCommand({"--dry-run", "--apply", "-"});
  ASSERT_TRUE(apply.command) << apply.usageProblem;
  EXPECT_EQ(apply.command->mode, ScriptMode::Apply);
  EXPECT_EQ(apply.command->applyFrom, "-");
  EXPECT_EQ(apply.command->rehearsal, Rehearsal::DryRun);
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
        std::pair{Arguments{"--width", "80", "--json", "A.ANS"},
                  "--width and --json cannot be used together"},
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
        std::pair{Arguments{"--print", "--image-width", "320", "A.ANS"},
                  "--image-width needs --graphics kitty, sixel or iterm"},
        std::pair{Arguments{"--print", "--graphics", "sixel", "--image-width", "0", "A.ANS"},
                  "invalid image width '0' (a number of pixels, 1 to 16384)"},
        std::pair{Arguments{"--thumbnail", "160", "A.ANS"}, "--thumbnail needs --render"},
        std::pair{Arguments{"--print", "--thumbnail", "160", "A.ANS"},
                  "--print and --thumbnail cannot be used together"},
        std::pair{Arguments{"--render", "--thumbnail", "16385", "A.ANS"},
                  "invalid thumbnail width '16385' (a number of pixels, 1 to 16384)"},
        std::pair{Arguments{"--print", "--width", "0", "A.ANS"},
                  "invalid width '0' (a number of columns, 1 to 1024)"},
        std::pair{Arguments{"--print", "--width=80x", "A.ANS"},
                  "invalid width '80x' (a number of columns, 1 to 1024)"},
        // The values the field options refuse.
        std::pair{Arguments{"--date", "19960230", "A.ANS"},
                  "invalid date '19960230' (YYYYMMDD, a day of the calendar, or today)"},
        std::pair{Arguments{"--date", "1996-03-01", "A.ANS"},
                  "invalid date '1996-03-01' (YYYYMMDD, a day of the calendar, or today)"},
        std::pair{Arguments{"--date", "Today", "A.ANS"},
                  "invalid date 'Today' (YYYYMMDD, a day of the calendar, or today)"},
        std::pair{Arguments{"--type", "WPG", "A.ANS"},
                  "--type: 'WPG' is both Bitmap/WPG and Vector/WPG"},
        std::pair{Arguments{"--type", "ANSI2", "A.ANS"}, "--type: no file type is called 'ANSI2'"},
        std::pair{Arguments{"--type", "Audio/ANSi", "A.ANS"},
                  "--type: no file type is called 'ANSi'"},
        std::pair{Arguments{"--width", "65536", "A.ANS"},
                  "invalid width '65536' (a number, 0 to 65535)"},
        std::pair{Arguments{"--width", "-1", "A.ANS"}, "invalid width '-1' (a number, 0 to 65535)"},
        std::pair{Arguments{"--lines", "25x", "A.ANS"},
                  "invalid lines '25x' (a number, 0 to 65535)"},
        std::pair{Arguments{"--ice", "yes", "A.ANS"}, "invalid ice 'yes' (on or off)"},
        std::pair{Arguments{"--letter-spacing", "10", "A.ANS"},
                  "invalid letter-spacing '10' (none, 8 or 9)"},
        std::pair{Arguments{"--letter-spacing", "invalid", "A.ANS"},
                  "invalid letter-spacing 'invalid' (none, 8 or 9)"},
        std::pair{Arguments{"--aspect", "invalid", "A.ANS"},
                  "invalid aspect 'invalid' (none, legacy or square)"},
        std::pair{
            Arguments{"--font", "IBM VGA 999", "A.ANS"},
            "--font: 'IBM VGA 999' is not a font name of the format (--font-text stores any)"},
        std::pair{Arguments{"--apply", "-", "A.ANS"},
                  "--apply takes its paths from the objects, not operands"},
        std::pair{Arguments{"--apply", "-", "--title", "X"},
                  "--apply and --title cannot be used together"},
        std::pair{Arguments{"--json", "--apply", "-"},
                  "--json and --apply cannot be used together"},
        std::pair{Arguments{"--list", "--dry-run"}, "--list and --dry-run cannot be used together"},
        std::pair{Arguments{"--print", "-r", "A.ANS"},
                  "--print and --recursive cannot be used together"},
        std::pair{Arguments{"--dry-run", "A.ANS"},
                  "--dry-run needs a change: a field, --strip or --apply"},
        std::pair{Arguments{"--fix", "A.ANS"}, "--fix needs --check"},
        std::pair{Arguments{"--check", "--dry-run"}, "--dry-run needs --fix"},
        std::pair{Arguments{"--list", "--fix"}, "--list and --fix cannot be used together"},
        std::pair{Arguments{"--json", "--check", "--list"},
                  "--check and --list cannot be used together"},
        std::pair{Arguments{"--check", "-j", "0"}, "invalid number of jobs '0' (1 to 1024)"},
        std::pair{Arguments{"--list", "--jobs=many"},
                  "invalid number of jobs 'many' (1 to 1024)"}));

TEST(CommandOptions, CheckSharesTheListingsModifiers) {
  const ParsedCommand check =
      ParseScriptCommand({"--check", "-r", "--json", "--fix", "--dry-run", "-j4", "art/"});
  ASSERT_TRUE(check.command) << check.usageProblem;
  EXPECT_EQ(check.command->mode, ScriptMode::Check);
  EXPECT_EQ(check.command->format, ListFormat::Json);
  EXPECT_EQ(check.command->descent, Descent::Subdirectories);
  EXPECT_TRUE(check.command->fix);
  EXPECT_EQ(check.command->rehearsal, Rehearsal::DryRun);
  EXPECT_EQ(check.command->jobs, 4);
  EXPECT_EQ(check.command->paths, Arguments{"art/"});
}

// Every option of the table, by its long name and its short form, as the help text and the manual
// page must both name it.
std::set<std::string> EveryOption() {
  std::set<std::string> options;
  for (const LongOption& option : LongOptions()) {
    options.insert(std::string("--") + option.name);
    if (option.shortForm) options.insert(std::string("-") + static_cast<char>(option.id));
  }
  return options;
}

TEST(CommandOptions, TheTableHoldsEveryOption) {
  for (const char* option :
       {"--list",   "-r",          "--recursive", "--json",           "--title",
        "--author", "--group",     "--strip",     "--print",          "--width",
        "--help",   "-h",          "--version",   "--comments-from",  "--date",
        "--type",   "--lines",     "--ice",       "--letter-spacing", "--aspect",
        "--font",   "--font-text", "--dry-run",   "--apply",          "--check",
        "--fix",    "-j",          "--jobs",      "--colors",         "--graphics",
        "--render", "-o",          "--output",    "--image-width",    "--thumbnail"})
    EXPECT_TRUE(EveryOption().contains(option)) << option;
}

// The options a text names at the start of a line of its list ("  -r, --recursive  ...").
std::set<std::string> ListedOptions(const std::string& text, std::string_view dash) {
  std::set<std::string> listed;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    for (std::string word; words >> word && word.starts_with(dash);) {
      if (word.ends_with(',')) word.pop_back();
      listed.insert(word);
    }
  }
  return listed;
}

TEST(CommandOptions, HelpNamesEveryOptionAndFitsTheTerminal) {
  const std::string text(UsageText());
  EXPECT_EQ(text.rfind("Usage: kolvare ", 0), 0u) << text;
  const std::set<std::string> options = EveryOption();
  for (const std::string& option : options) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
    if (option.starts_with("--")) {
      EXPECT_TRUE(StartsScriptCommand({option})) << option;
    }
  }
  const std::string list = text.substr(text.find("For scripts"));
  for (const std::string& option : ListedOptions(list, "-"))
    EXPECT_TRUE(options.contains(option)) << option << " is in the help but not in the table";
  for (const char* mention : {"DIRECTORY", "MASK", "FILE", "first argument", "F1", "Enter", "Alt-E",
                              "Esc", "Alt-X", "kolvare(1)"}) {
    EXPECT_NE(text.find(mention), std::string::npos) << mention;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_EQ(text.back(), '\n');
}

// Each option must head a paragraph of its own: be a word of a line that follows ".TP" or ".TQ";
// and every option heading a paragraph of the options' sections must be one of the table.
TEST(CommandOptions, ManualPageDocumentsEveryOption) {
  std::istringstream page(ReadWholeFile(KOLVARE_SOURCE_DIR "/docs/kolvare.1"));
  std::set<std::string> headed;
  std::set<std::string> headedAmongOptions;  // in OPTIONS and COMMANDS FOR SCRIPTS
  bool heading = false;
  bool amongOptions = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH "))
      amongOptions = line == ".SH OPTIONS" || line == ".SH \"COMMANDS FOR SCRIPTS\"";
    if (heading) {
      std::istringstream words(line);
      for (std::string word; words >> word;) {
        headed.insert(word);
        if (amongOptions) headedAmongOptions.insert(word);
      }
    }
    heading = line.starts_with(".TP") || line.starts_with(".TQ");
  }
  const auto escaped = [](std::string option) {
    for (std::size_t dash = option.find('-'); dash != std::string::npos;
         dash = option.find('-', dash + 2))
      option.replace(dash, 1, "\\-");
    return option;
  };
  std::set<std::string> documented;
  for (const std::string& option : EveryOption()) {
    EXPECT_TRUE(headed.contains(escaped(option))) << option;
    documented.insert(escaped(option));
  }
  for (const std::string& word : headedAmongOptions) {
    if (word.starts_with("\\-")) {
      EXPECT_TRUE(documented.contains(word)) << word;
    }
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
  for (const char* option : {"--help", "--version", "--list", "--print A.ANS"}) {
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

// The first argument decides before any terminal is opened: a mistyped option is a usage error
// unless a file bears its name, and an abbreviation runs its command.
TEST(KolvareCommand, TheFirstArgumentMayBeAnAbbreviationButNotAMistypedOption) {
  TempDir directory;
  std::filesystem::create_directory(directory.Path() / "art");
  WriteWholeFile(directory / "art/A.ANS", "art");
  const auto run = [&](const std::string& arguments) {
    return RunCommand("cd " + ShellQuoted(directory.Path().string()) + " && " +
                      ShellQuoted(KOLVARE_BINARY) + " " + arguments + " 2>&1 </dev/null");
  };
  const CommandResult mistyped = run("--lsit art");
  EXPECT_EQ(mistyped.exitCode, 2);
  EXPECT_EQ(mistyped.output, "kolvare: unknown option --lsit (see kolvare --help)\n");
  const CommandResult ambiguous = run("--li art");
  EXPECT_EQ(ambiguous.exitCode, 2);
  EXPECT_EQ(ambiguous.output,
            "kolvare: ambiguous option --li (--list or --lines; see kolvare --help)\n");
  const CommandResult abbreviated = run("--lis art");
  EXPECT_EQ(abbreviated.exitCode, 0);
  EXPECT_EQ(abbreviated.output, "art/A.ANS\t-\n");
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

// "-x" is always a name; "--lis*" is no option but a mask that matches the file "--list".
TEST_F(BrowserArgumentTest, ArgumentsThatLookLikeOptionsButNameFilesAreTheBrowsersMasks) {
  for (const auto& [argument, name] :
       {std::pair{"-x", "-x      "}, std::pair{"'--lis*'", "--list  "}}) {
    const auto pane = Browse(argument);
    ASSERT_TRUE(pane->WaitForText("Sauce Not Found")) << argument << pane->Row(6);
    EXPECT_NE(pane->Row(5).find("   1 Files Found"), std::string::npos) << pane->Row(5);
    EXPECT_EQ(pane->Row(6), std::string("  File  :     ") + name + "    ...Sauce Not Found");
    pane->SendKeys({"Escape"});
    EXPECT_EQ(pane->WaitForExit(), 0);
  }
}

// A directory named without its "/" is browsed as that directory, its files reached there.
TEST_F(BrowserArgumentTest, ADirectoryNamedWithoutTheSlashIsBrowsed) {
  std::filesystem::create_directory(art.Path() / "pack");
  WriteWholeFile(art / "pack/INSIDE.ANS", "art\x1a" + RecordBytes(Fields("Inside", "Lumen", "")));
  WriteWholeFile(art / "pack/NEXT.ANS", "art");
  const auto pane = Browse("pack");
  ASSERT_TRUE(pane->WaitForText("Sauce Found")) << pane->Row(6);
  EXPECT_NE(pane->Row(5).find("   2 Files Found"), std::string::npos) << pane->Row(5);
  EXPECT_EQ(pane->Row(6), "  File  :     INSIDE.ANS  ...Sauce Found");
  EXPECT_EQ(pane->Row(8).substr(0, 16), "  Title : Inside");
  pane->SendKeys({"Escape"});
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_EQ(pane->Row(11), "");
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
