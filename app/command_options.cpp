// One table of options serves both questions: whether a first argument starts a command for
// scripts (only an exact option, or an option that takes a value followed by "="), and how the
// whole command line parses. Every option belongs to one mode; mixing modes is a usage problem.
#include "app/command_options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "art/art_settings.h"
#include "platform/dos/long_options.h"

namespace kolvare {
namespace {

enum OptionId : int {
  kHelp = 'h',
  kRecursive = 'r',
  kOutput = 'o',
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
  kGraphics,
  kRender,
  kFont,
  kLetterSpacing,
  kAspect,
};

constexpr std::array<LongOption, 19> kOptions{{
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
    {"graphics", OptionValue::Required, kGraphics, false},
    {"render", OptionValue::None, kRender, false},
    {"output", OptionValue::Required, kOutput, true},
    {"font", OptionValue::Required, kFont, false},
    {"letter-spacing", OptionValue::Required, kLetterSpacing, false},
    {"aspect", OptionValue::Required, kAspect, false},
}};

constexpr std::string_view kVersionText = "Kolvare 1.0\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY/ | MASK | FILE]\n"
    "       kolvare --list [-r] [--json] [PATH...]\n"
    "       kolvare [--title TEXT] [--author TEXT] [--group TEXT]\n"
    "               [--comments-from FILE|-] FILE...\n"
    "       kolvare --strip FILE...\n"
    "       kolvare --print [--width N] [--colors auto|16|256|truecolor]\n"
    "               [--graphics text|kitty|sixel|iterm] FILE\n"
    "       kolvare --render [-o OUT.png] [--font NAME] [--letter-spacing 8|9]\n"
    "               [--aspect none|legacy|square] FILE\n"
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
    "      --graphics KIND     with --print: text (the default), or pixels as an\n"
    "                          inline image for kitty, sixel or iterm terminals\n"
    "      --render            draw the art as a PNG image, in the record's font\n"
    "  -o, --output OUT.png    with --render: the image's name (FILE.png unless\n"
    "                          given; \"-\" standard output)\n"
    "      --font NAME         with --render or --print: a SAUCE font name instead\n"
    "                          of the record's, e.g. \"IBM VGA50\" or \"IBM EGA 850\"\n"
    "      --letter-spacing N  8 or 9 pixels a character, whatever the record says\n"
    "      --aspect WHICH      legacy (rows 1.35 times as tall), square or none\n"
    "  -h, --help              show this text and exit\n"
    "      --version           show the version and exit\n"
    "Exit status for scripts: 0 every file handled, 1 a file could not be read or\n"
    "written, 2 a usage error.\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

// The modes an option belongs to, the one it names (if any) first.
std::vector<ScriptMode> ModesOf(int id) {
  switch (id) {
    case kList:
    case kJson:
    case kRecursive:
      return {ScriptMode::List};
    case kStrip:
      return {ScriptMode::Strip};
    case kPrint:
    case kColours:
    case kGraphics:
      return {ScriptMode::Print};
    case kWidth:
    case kFont:
    case kLetterSpacing:
    case kAspect:
      return {ScriptMode::Print, ScriptMode::Render};
    case kRender:
    case kOutput:
      return {ScriptMode::Render};
    default:
      return {ScriptMode::SetFields};
  }
}

bool BelongsTo(int id, ScriptMode mode) {
  const std::vector<ScriptMode> modes = ModesOf(id);
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The option that names a mode; the others only modify it.
bool NamesItsMode(int id) {
  return id != kJson && id != kRecursive && id != kWidth && id != kColours && id != kGraphics &&
         id != kOutput && id != kFont && id != kLetterSpacing && id != kAspect;
}

std::string_view NamingOption(ScriptMode mode) {
  switch (mode) {
    case ScriptMode::List:
      return "--list";
    case ScriptMode::Render:
      return "--render";
    default:
      return "--print";
  }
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
    case kGraphics:
      if (option.value == "text") {
        command.graphics = Graphics::Text;
      } else if (option.value == "kitty") {
        command.graphics = Graphics::Kitty;
      } else if (option.value == "sixel") {
        command.graphics = Graphics::Sixel;
      } else if (option.value == "iterm") {
        command.graphics = Graphics::Iterm;
      } else {
        return "invalid graphics '" + option.value + "' (text, kitty, sixel or iterm)";
      }
      break;
    case kOutput:
      if (option.value.empty()) return "invalid output '' (a file name, or - for standard output)";
      command.output = option.value;
      break;
    case kFont:
      command.fontName = option.value;
      break;
    case kLetterSpacing:
      if (option.value == "8") {
        command.letterSpacing = LetterSpacing::EightPixels;
      } else if (option.value == "9") {
        command.letterSpacing = LetterSpacing::NinePixels;
      } else {
        return "invalid letter spacing '" + option.value + "' (8 or 9)";
      }
      break;
    case kAspect:
      if (option.value == "legacy") {
        command.aspect = AspectRatio::Legacy;
      } else if (option.value == "square" || option.value == "none") {
        command.aspect = AspectRatio::Square;
      } else {
        return "invalid aspect '" + option.value + "' (none, legacy or square)";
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
  if ((command.mode == ScriptMode::Print || command.mode == ScriptMode::Render) &&
      command.paths.size() > 1) {
    return std::string(NamingOption(command.mode)) + " takes one FILE, not " +
           std::to_string(command.paths.size());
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
  // The mode is the first naming option's; every other option must belong to it.
  const auto namer =
      std::find_if(parsed.options.begin(), parsed.options.end(),
                   [](const ParsedOption& option) { return NamesItsMode(option.id); });
  if (namer == parsed.options.end()) {
    const int first = parsed.options.front().id;
    return {std::nullopt,
            OptionName(first) + " needs " + std::string(NamingOption(ModesOf(first).front()))};
  }
  command.mode = ModesOf(namer->id).front();
  for (auto option = parsed.options.begin(); option != parsed.options.end(); ++option) {
    if (!BelongsTo(option->id, command.mode)) {
      const bool namerFirst = namer < option;
      return {std::nullopt, OptionName((namerFirst ? namer : option)->id) + " and " +
                                OptionName((namerFirst ? option : namer)->id) +
                                " cannot be used together"};
    }
    if (std::string problem = Take(command, *option); !problem.empty()) {
      return {std::nullopt, problem};
    }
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
