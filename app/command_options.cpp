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
  kColours,
};

constexpr std::array<LongOption, 13> kOptions{{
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
    {"colors", OptionValue::Required, kColours, false},
}};

constexpr std::string_view kVersionText = "Kolvare 1.0\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY/ | MASK | FILE]\n"
    "       kolvare --list [-r] [--json] [PATH...]\n"
    "       kolvare [--title TEXT] [--author TEXT] [--group TEXT]\n"
    "               [--comments-from FILE|-] FILE...\n"
    "       kolvare --strip FILE...\n"
    "       kolvare --print [--width N] [--colors auto|16|256|truecolor] FILE\n"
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
    "  -r, --recursive         with --list: subdirectories too\n"
    "      --json              with --list: one JSON object per line\n"
    "      --title TEXT        set the Title (35 characters at most)\n"
    "      --author TEXT       set the Author (20 at most)\n"
    "      --group TEXT        set the Group (20 at most)\n"
    "      --comments-from F   make the lines of file F the comment lines\n"
    "                          (\"-\" standard input; empty input: none)\n"
    "      --strip             remove the trailer, as Alt-E does\n"
    "      --print             write the art as UTF-8 text with colours\n"
    "      --width N           with --print: N columns, whatever the record says\n"
    "      --colors WHICH      with --print: auto (as the terminal has), 16, 256 or\n"
    "                          truecolor\n"
    "  -h, --help              show this text and exit\n"
    "      --version           show the version and exit\n"
    "Exit status for scripts: 0 every file handled, 1 a file could not be read or\n"
    "written, 2 a usage error.\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

ScriptMode ModeOf(int id) {
  switch (id) {
    case kList:
    case kJson:
    case kRecursive:
      return ScriptMode::List;
    case kStrip:
      return ScriptMode::Strip;
    case kPrint:
    case kWidth:
    case kColours:
      return ScriptMode::Print;
    default:
      return ScriptMode::SetFields;
  }
}

// The option that names a mode; the others only modify it.
bool NamesItsMode(int id) {
  return id != kJson && id != kRecursive && id != kWidth && id != kColours;
}

std::string OptionName(int id) {
  for (const LongOption& option : kOptions)
    if (option.id == id) return std::string("--") + option.name;
  return {};
}

std::optional<int> Columns(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMostTextWidth) return std::nullopt;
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
    case kColours:
      if (option.value == "16") {
        command.colours = ColourDepth::Sixteen;
      } else if (option.value == "256") {
        command.colours = ColourDepth::TwoFiftySix;
      } else if (option.value == "truecolor") {
        command.colours = ColourDepth::TrueColour;
      } else if (option.value == "auto") {
        command.colours.reset();
      } else {
        return "invalid colors '" + option.value + "' (auto, 16, 256 or truecolor)";
      }
      break;
    case kWidth:
      command.width = Columns(option.value);
      if (!command.width) {
        return "invalid width '" + option.value + "' (a number of columns, 1 to " +
               std::to_string(kMostTextWidth) + ")";
      }
      break;
  }
  return {};
}

std::string OperandProblem(const ScriptCommand& command) {
  if (command.mode == ScriptMode::List) return {};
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
  bool modeNamed = false;
  for (const ParsedOption& option : parsed.options) {
    if (ModeOf(option.id) != ModeOf(first)) {
      return {std::nullopt,
              OptionName(first) + " and " + OptionName(option.id) + " cannot be used together"};
    }
    modeNamed = modeNamed || NamesItsMode(option.id);
    if (std::string problem = Take(command, option); !problem.empty()) {
      return {std::nullopt, problem};
    }
  }
  command.mode = ModeOf(first);
  if (!modeNamed) {
    const char* needed = command.mode == ScriptMode::List ? "--list" : "--print";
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
