// One table of options serves both questions: whether a first argument starts a command for
// scripts (only an exact option, or an option that takes a value followed by "="), and how the
// whole command line parses. Every option belongs to one mode; mixing modes is a usage problem.
#include "app/command_options.h"

#include <array>
#include <charconv>

#include "art/art_settings.h"
#include "platform/dos/long_options.h"

namespace kolvare {
namespace {

enum OptionId : int {
  kHelp = 'h',
  kJobs = 'j',
  kRecursive = 'r',
  kVersion = 0x100,
  kList,
  kJson,
  kTitle,
  kAuthor,
  kGroup,
  kCommentsFrom,
  kStrip,
  kPrint,
  kWidth,
  kCheck,
  kFix,
  kDryRun,
};

constexpr std::array<LongOption, 16> kOptions{{
    {"help", OptionValue::None, kHelp, true},
    {"version", OptionValue::None, kVersion, false},
    {"list", OptionValue::None, kList, false},
    {"json", OptionValue::None, kJson, false},
    {"recursive", OptionValue::None, kRecursive, true},
    {"title", OptionValue::Required, kTitle, false},
    {"author", OptionValue::Required, kAuthor, false},
    {"group", OptionValue::Required, kGroup, false},
    {"comments-from", OptionValue::Required, kCommentsFrom, false},
    {"strip", OptionValue::None, kStrip, false},
    {"print", OptionValue::None, kPrint, false},
    {"width", OptionValue::Required, kWidth, false},
    {"check", OptionValue::None, kCheck, false},
    {"fix", OptionValue::None, kFix, false},
    {"dry-run", OptionValue::None, kDryRun, false},
    {"jobs", OptionValue::Required, kJobs, true},
}};

constexpr int kMostJobs = 1024;

constexpr std::string_view kVersionText = "Kolvare 1.0\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY/ | MASK | FILE]\n"
    "       kolvare --list [-r] [--json] [-j N] [PATH...]\n"
    "       kolvare --check [-r] [--json] [--fix [--dry-run]] [-j N] [PATH...]\n"
    "       kolvare [--title TEXT] [--author TEXT] [--group TEXT]\n"
    "               [--comments-from FILE|-] FILE...\n"
    "       kolvare --strip FILE...\n"
    "       kolvare --print [--width N] FILE\n"
    "       kolvare --help | --version\n"
    "\n"
    "Browse text-art files and view or edit their SAUCE trailer (Title, Author,\n"
    "Group and comment lines) on an 80x25 screen, or, with the options for\n"
    "scripts, list and change trailers without a screen.\n"
    "\n"
    "  (no argument)  every file of the current directory\n"
    "  DIRECTORY/     every file of that directory (note the trailing \"/\")\n"
    "  MASK           the files that match, e.g. '*.ANS' or 'art/*.ans'\n"
    "                 (quote it, or the shell expands it)\n"
    "  FILE           that one file\n"
    "Only the first argument counts.\n"
    "\n"
    "Keys: Up/Down move, a letter or digit jumps to the first name beginning\n"
    "with it, F1 help, F3 shows the art, Enter edits Title/Author/Group, Alt-E\n"
    "erases the trailer, Esc or Alt-X quits.\n"
    "\n"
    "For scripts (a PATH is a FILE, a MASK, or a DIRECTORY with or without \"/\"):\n"
    "      --list              a line per file: its path, then \"-\" for no record\n"
    "                          or Title, Author, Group, Date, comment count\n"
    "  -r, --recursive         with --list, --check: subdirectories too\n"
    "      --json              with --list, --check: one JSON object per line\n"
    "  -j, --jobs N            with --list, --check: N files at a time\n"
    "                          (default: one per processor)\n"
    "      --check             report each file's trailer problems\n"
    "      --fix               with --check: repair those with one sound repair\n"
    "      --dry-run           with --fix: show the repairs, write nothing\n"
    "      --title TEXT        set the Title (35 characters at most)\n"
    "      --author TEXT       set the Author (20 at most)\n"
    "      --group TEXT        set the Group (20 at most)\n"
    "      --comments-from F   make the lines of file F the comment lines\n"
    "                          (\"-\" standard input; empty input: none)\n"
    "      --strip             remove the trailer, as Alt-E does\n"
    "      --print             write the art as UTF-8 text with colours\n"
    "      --width N           with --print: N columns, whatever the record says\n"
    "  -h, --help              show this text and exit\n"
    "      --version           show the version and exit\n"
    "Exit status for scripts: 0 every file handled, 1 a file could not be read or\n"
    "written (or --check found problems it did not fix), 2 a usage error.\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

using ModeSet = unsigned;

constexpr ModeSet Only(ScriptMode mode) {
  return 1u << static_cast<int>(mode);
}

// The modes an option may be given in; the first mode of the set is the one it starts.
ModeSet ModesOf(int id) {
  switch (id) {
    case kList:
      return Only(ScriptMode::List);
    case kJson:
    case kRecursive:
    case kJobs:
      return Only(ScriptMode::List) | Only(ScriptMode::Check);
    case kCheck:
    case kFix:
    case kDryRun:
      return Only(ScriptMode::Check);
    case kStrip:
      return Only(ScriptMode::Strip);
    case kPrint:
    case kWidth:
      return Only(ScriptMode::Print);
    default:
      return Only(ScriptMode::SetFields);
  }
}

ScriptMode FirstModeOf(ModeSet modes) {
  int mode = 0;
  while ((modes & 1u << mode) == 0) ++mode;
  return static_cast<ScriptMode>(mode);
}

// The option that names a mode; the others only modify it.
bool NamesItsMode(int id) {
  return id != kJson && id != kRecursive && id != kWidth && id != kJobs && id != kFix &&
         id != kDryRun;
}

std::string OptionName(int id) {
  for (const LongOption& option : kOptions)
    if (option.id == id) return std::string("--") + option.name;
  return {};
}

std::optional<int> Number(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

// Sets what `option` asks for; a problem when its value is unusable.
std::string Take(ScriptCommand& command, const ParsedOption& option) {
  switch (option.id) {
    case kJson:
      command.format = ListFormat::Json;
      break;
    case kRecursive:
      command.descent = Descent::Subdirectories;
      break;
    case kTitle:
      command.changes.title = option.value;
      break;
    case kAuthor:
      command.changes.author = option.value;
      break;
    case kGroup:
      command.changes.group = option.value;
      break;
    case kCommentsFrom:
      command.changes.commentsFrom = option.value;
      break;
    case kWidth:
      command.width = Number(option.value, 1, kMostTextWidth);
      if (!command.width) {
        return "invalid width '" + option.value + "' (a number of columns, 1 to " +
               std::to_string(kMostTextWidth) + ")";
      }
      break;
    case kJobs:
      if (const std::optional<int> jobs = Number(option.value, 1, kMostJobs)) {
        command.jobs = *jobs;
      } else {
        return "invalid number of jobs '" + option.value + "' (1 to " + std::to_string(kMostJobs) +
               ")";
      }
      break;
    case kFix:
      command.fix = true;
      break;
    case kDryRun:
      command.dryRun = true;
      break;
  }
  return {};
}

std::string OperandProblem(const ScriptCommand& command) {
  if (command.dryRun && !command.fix) return "--dry-run needs --fix";
  if (command.mode == ScriptMode::List || command.mode == ScriptMode::Check) return {};
  if (command.paths.empty()) return "missing FILE operand";
  if (command.mode == ScriptMode::Print && command.paths.size() > 1) {
    return "--print takes one FILE, not " + std::to_string(command.paths.size());
  }
  return {};
}

}  // namespace

bool StartsScriptCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const std::string& first = arguments.front();
  if (first == "-h") return true;
  for (const LongOption& option : kOptions) {
    const std::string exact = std::string("--") + option.name;
    if (first == exact) return true;
    if (option.value == OptionValue::Required && first.starts_with(exact + "=")) return true;
  }
  return false;
}

ParsedCommand ParseScriptCommand(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = ParseLongOptions(arguments, kOptions);
  if (!parsed.problem.empty()) return {std::nullopt, parsed.problem};
  ScriptCommand command;
  for (const ParsedOption& option : parsed.options) {
    if (option.id == kHelp || option.id == kVersion) {
      command.mode = option.id == kHelp ? ScriptMode::Help : ScriptMode::Version;
      return {command, {}};
    }
  }
  if (parsed.options.empty()) return {std::nullopt, "no option given"};
  const int first = parsed.options.front().id;
  int named = first;  // the option that named the mode, or the first while none has
  bool modeNamed = false;
  ModeSet modes = ModesOf(first);
  for (const ParsedOption& option : parsed.options) {
    modes &= ModesOf(option.id);
    if (modes == 0) {
      return {std::nullopt,
              OptionName(named) + " and " + OptionName(option.id) + " cannot be used together"};
    }
    if (!modeNamed && NamesItsMode(option.id)) named = option.id;
    modeNamed = modeNamed || NamesItsMode(option.id);
    if (std::string problem = Take(command, option); !problem.empty()) {
      return {std::nullopt, problem};
    }
  }
  command.mode = FirstModeOf(modes);
  if (!modeNamed) {
    const char* needed = command.mode == ScriptMode::List    ? "--list"
                         : command.mode == ScriptMode::Check ? "--check"
                                                             : "--print";
    return {std::nullopt, OptionName(first) + " needs " + needed};
  }
  command.paths = parsed.operands;
  if (std::string problem = OperandProblem(command); !problem.empty()) {
    return {std::nullopt, problem};
  }
  return {command, {}};
}

std::vector<std::string> BrowserArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front() != "--") return arguments;
  return {arguments.begin() + 1, arguments.end()};
}

std::string_view UsageText() {
  return kUsageText;
}

std::string_view VersionText() {
  return kVersionText;
}

}  // namespace kolvare
