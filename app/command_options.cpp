// One table of options serves both questions: whether a first argument starts a command for
// scripts (an option, by its whole name or a unique abbreviation, as getopt_long takes them
// anywhere), and how the whole command line parses. Every option belongs to one mode; mixing modes
// is a usage problem.
#include "app/command_options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "art/art_settings.h"
#include "platform/dos/long_options.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

enum OptionId : int {
  kHelp = 'h',
  kJobs = 'j',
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
  kDate,
  kType,
  kLines,
  kIce,
  kLetterSpacing,
  kAspect,
  kFont,
  kFontText,
  kDryRun,
  kApply,
  kColours,
  kCheck,
  kFix,
  kGraphics,
  kRender,
};

constexpr std::array<LongOption, 29> kOptions{{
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
    {"date", OptionValue::Required, kDate, false},
    {"type", OptionValue::Required, kType, false},
    {"lines", OptionValue::Required, kLines, false},
    {"ice", OptionValue::Required, kIce, false},
    {"letter-spacing", OptionValue::Required, kLetterSpacing, false},
    {"aspect", OptionValue::Required, kAspect, false},
    {"font", OptionValue::Required, kFont, false},
    {"font-text", OptionValue::Required, kFontText, false},
    {"dry-run", OptionValue::None, kDryRun, false},
    {"apply", OptionValue::Required, kApply, false},
    {"colors", OptionValue::Required, kColours, false},
    {"check", OptionValue::None, kCheck, false},
    {"fix", OptionValue::None, kFix, false},
    {"jobs", OptionValue::Required, kJobs, true},
    {"graphics", OptionValue::Required, kGraphics, false},
    {"render", OptionValue::None, kRender, false},
    {"output", OptionValue::Required, kOutput, true},
}};

constexpr int kMostJobs = 1024;

constexpr std::string_view kVersionText = "Kolvare " KOLVARE_VERSION "\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY | MASK | FILE]\n"
    "       kolvare --list [-r] [--json] [-j N] [PATH...]\n"
    "       kolvare --check [-r] [--json] [--fix [--dry-run]] [-j N] [PATH...]\n"
    "       kolvare [--title TEXT] [--author TEXT] [--group TEXT]\n"
    "               [--comments-from FILE|-] [--date YYYYMMDD|today] [--type NAME]\n"
    "               [--width N] [--lines N] [--ice on|off] [--letter-spacing S]\n"
    "               [--aspect A] [--font NAME | --font-text TEXT]\n"
    "               [-r] [--dry-run] PATH...\n"
    "       kolvare --strip [-r] [--dry-run] PATH...\n"
    "       kolvare --apply FILE|- [--dry-run]\n"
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
    "  DIRECTORY      every file of that directory (\"art\" or \"art/\")\n"
    "  MASK           the files that match, e.g. '*.ANS' or 'art/*.ans'\n"
    "                 (quote it, or the shell expands it)\n"
    "  FILE           that one file\n"
    "Only the first argument counts; a mistyped option (one beginning with \"--\"\n"
    "that names nothing) is refused, and \"-- NAME\" always browses NAME.\n"
    "\n"
    "Keys: Up/Down move, a letter or digit jumps to the first name beginning\n"
    "with it, F1 help, F2 shows and edits the whole record, F3 shows the art,\n"
    "F4 lists the pack, Enter edits Title/Author/Group, Alt-E erases the trailer,\n"
    "Alt-U undoes the last change, Esc or Alt-X quits.\n"
    "\n"
    "For scripts (a PATH is a FILE, a MASK, or a DIRECTORY with or without \"/\"):\n"
    "      --list              a line per file: its path, then \"-\" for no record\n"
    "                          or Title, Author, Group, Date, comment count\n"
    "  -r, --recursive         subdirectories too\n"
    "      --json              with --list, --check: one JSON object per line\n"
    "  -j, --jobs N            with --list, --check: N files at a time\n"
    "                          (default: one per processor)\n"
    "      --check             report each file's trailer problems\n"
    "      --fix               with --check: repair those with one sound repair\n"
    "      --title TEXT        set the Title (35 characters at most)\n"
    "      --author TEXT       set the Author (20 at most)\n"
    "      --group TEXT        set the Group (20 at most)\n"
    "      --comments-from F   make the lines of file F the comment lines\n"
    "                          (\"-\" standard input; empty input: none)\n"
    "      --date D            set the Date: YYYYMMDD or today\n"
    "      --type NAME         set DataType and FileType by name (ANSi, XBin,\n"
    "                          bin with --width ...; any case)\n"
    "      --width N           set the width (characters, or pixels for bitmaps)\n"
    "      --lines N           set the number of lines\n"
    "      --ice on|off        set the flag for bright backgrounds (iCE colours)\n"
    "      --letter-spacing S  none, 8 or 9 (pixels)\n"
    "      --aspect A          none, legacy or square\n"
    "      --font NAME         set the font name (\"IBM VGA\", \"Amiga Topaz 1\" ...)\n"
    "      --font-text TEXT    set the font field to any text (22 at most)\n"
    "      --strip             remove the trailer, as Alt-E does\n"
    "      --apply F           set the fields of the JSON Lines of file F\n"
    "                          (\"-\" standard input), in the form --list gives\n"
    "      --dry-run           show what would change (old -> new), write nothing\n"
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
    "written (or --check found problems it did not fix), 2 a usage error.\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

// The mode an option names; none for the options that only modify a mode. Drawing (--print,
// --render), the font, letter spacing and aspect are what to draw with, not fields to set.
std::optional<ScriptMode> ModeOf(int id, bool drawing) {
  switch (id) {
    case kList:
      return ScriptMode::List;
    case kCheck:
      return ScriptMode::Check;
    case kRender:
      return ScriptMode::Render;
    case kFont:
    case kLetterSpacing:
    case kAspect:
      if (drawing) return std::nullopt;
      return ScriptMode::SetFields;
    case kStrip:
      return {ScriptMode::Strip};
    case kPrint:
      return ScriptMode::Print;
    case kApply:
      return ScriptMode::Apply;
    case kJson:
    case kRecursive:
    case kDryRun:
    case kWidth:
    case kColours:
    case kFix:
    case kJobs:
    case kGraphics:
    case kOutput:
      return std::nullopt;
    default:
      return {ScriptMode::SetFields};
  }
}

// Whether a modifying option goes with `mode`. --width is --print's columns or the record's width.
bool Modifies(int id, ScriptMode mode) {
  switch (id) {
    case kJson:
    case kJobs:
      return mode == ScriptMode::List || mode == ScriptMode::Check;
    case kRecursive:
      return mode == ScriptMode::List || mode == ScriptMode::SetFields ||
             mode == ScriptMode::Strip || mode == ScriptMode::Check;
    case kDryRun:
      return mode == ScriptMode::SetFields || mode == ScriptMode::Strip ||
             mode == ScriptMode::Apply || mode == ScriptMode::Check;
    case kFix:
      return mode == ScriptMode::Check;
    case kWidth:
      return mode == ScriptMode::Print || mode == ScriptMode::SetFields ||
             mode == ScriptMode::Render;
    case kColours:
    case kGraphics:
      return mode == ScriptMode::Print;
    case kOutput:
      return mode == ScriptMode::Render;
    default:
      return true;
  }
}

std::string OptionName(int id) {
  for (const LongOption& option : kOptions)
    if (option.id == id) return std::string("--") + option.name;
  return {};
}

// The options "--NAME" or "--NAME=VALUE" may mean, as getopt_long reads it: the one named exactly,
// else every option whose name begins with NAME (one: an abbreviation; more: ambiguous).
std::vector<const LongOption*> OptionsNamed(std::string_view argument) {
  if (!argument.starts_with("--") || argument.size() == 2) return {};
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  if (name.empty()) return {};
  std::vector<const LongOption*> named;
  for (const LongOption& option : kOptions) {
    if (name == option.name) return {&option};
    if (std::string_view(option.name).starts_with(name)) named.push_back(&option);
  }
  return named;
}

std::optional<int> Number(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::string Invalid(int id, const std::string& value, std::string_view expected) {
  return "invalid " + OptionName(id).substr(2) + " '" + value + "' (" + std::string(expected) + ")";
}

// A number of 0 to 65535 for a TInfo field.
std::string TakeMeasure(int id, const std::string& text, std::optional<std::uint16_t>& field) {
  const std::optional<int> value = Number(text, 0, 65535);
  if (!value) return Invalid(id, text, "a number, 0 to 65535");
  field = static_cast<std::uint16_t>(*value);
  return {};
}

std::string TakeDate(const std::string& text, FieldChanges& changes) {
  if (text == "today") {
    changes.dateToday = true;
    return {};
  }
  Bytes<8> digits{};
  if (text.size() == digits.size()) std::copy(text.begin(), text.end(), digits.begin());
  if (text.size() != digits.size() || !DecodeDate(digits))
    return Invalid(kDate, text, "YYYYMMDD, a day of the calendar, or today");
  changes.values.date = digits;
  return {};
}

std::string TakeType(const std::string& text, TrailerChange& values) {
  const TypeLookup found = FindTypeByName(text);
  if (!found.row) return "--type: " + found.problem;
  values.type = TypeNumbers{found.row->dataType, found.row->fileType};
  return {};
}

// Sets a field `option` asks to store; a problem when its value is unusable.
std::string TakeField(FieldChanges& changes, const ParsedOption& option) {
  TrailerChange& values = changes.values;
  const std::string& text = option.value;
  switch (option.id) {
    case kTitle:
      changes.title = text;
      break;
    case kAuthor:
      changes.author = text;
      break;
    case kGroup:
      changes.group = text;
      break;
    case kCommentsFrom:
      changes.commentsFrom = text;
      break;
    case kFontText:
      changes.fontText = text;
      break;
    case kDate:
      return TakeDate(text, changes);
    case kType:
      return TakeType(text, values);
    case kWidth:
      return TakeMeasure(kWidth, text, values.measures.width);
    case kLines:
      return TakeMeasure(kLines, text, values.measures.lines);
    case kIce:
      if (text != "on" && text != "off") return Invalid(kIce, text, "on or off");
      values.iceColours = text == "on";
      break;
    case kLetterSpacing:
      values.letterSpacing = LetterSpacingByName(text);
      if (!values.letterSpacing) return Invalid(kLetterSpacing, text, "none, 8 or 9");
      break;
    case kAspect:
      values.aspect = AspectByName(text);
      if (!values.aspect) return Invalid(kAspect, text, "none, legacy or square");
      break;
    case kFont:
      if (const std::optional<std::string_view> name = FontByName(text)) {
        values.font = FontField(*name);
      } else {
        return "--font: '" + text + "' is not a font name of the format (--font-text stores any)";
      }
      break;
  }
  return {};
}

std::string TakeColours(ScriptCommand& command, const std::string& text) {
  if (text == "16") {
    command.colours = ColourDepth::Sixteen;
  } else if (text == "256") {
    command.colours = ColourDepth::TwoFiftySix;
  } else if (text == "truecolor") {
    command.colours = ColourDepth::TrueColour;
  } else if (text == "auto") {
    command.colours.reset();
  } else {
    return "invalid colors '" + text + "' (auto, 16, 256 or truecolor)";
  }
  return {};
}

// What --print and --render draw with; a problem when the value is unusable.
std::string TakeDrawing(ScriptCommand& command, const ParsedOption& option) {
  const std::string& text = option.value;
  switch (option.id) {
    case kGraphics:
      if (text == "text") {
        command.graphics = Graphics::Text;
      } else if (text == "kitty") {
        command.graphics = Graphics::Kitty;
      } else if (text == "sixel") {
        command.graphics = Graphics::Sixel;
      } else if (text == "iterm") {
        command.graphics = Graphics::Iterm;
      } else {
        return "invalid graphics '" + text + "' (text, kitty, sixel or iterm)";
      }
      break;
    case kOutput:
      if (text.empty()) return "invalid output '' (a file name, or - for standard output)";
      command.output = text;
      break;
    case kFont:
      command.fontName = text;
      break;
    case kLetterSpacing:
      command.letterSpacing = LetterSpacingByName(text);
      // "none" would mean the record's spacing, which is what leaving the option out says.
      if (command.letterSpacing == LetterSpacing::None) command.letterSpacing.reset();
      if (!command.letterSpacing) return "invalid letter spacing '" + text + "' (8 or 9)";
      break;
    case kAspect:
      command.aspect = AspectByName(text);
      if (!command.aspect) return "invalid aspect '" + text + "' (none, legacy or square)";
      // No stretching asked for: the pixels stay square whatever the record says.
      if (command.aspect == AspectRatio::None) command.aspect = AspectRatio::Square;
      break;
  }
  return {};
}

bool IsDrawingOption(int id) {
  return id == kGraphics || id == kOutput || id == kFont || id == kLetterSpacing || id == kAspect;
}

// Sets what `option` asks for in `mode`; a problem when its value is unusable.
std::string Take(ScriptCommand& command, const ParsedOption& option) {
  const bool drawing = command.mode == ScriptMode::Print || command.mode == ScriptMode::Render;
  if (drawing && IsDrawingOption(option.id)) return TakeDrawing(command, option);
  switch (option.id) {
    case kJson:
      command.format = ListFormat::Json;
      return {};
    case kRecursive:
      command.descent = Descent::Subdirectories;
      return {};
    case kDryRun:
      command.rehearsal = Rehearsal::DryRun;
      return {};
    case kApply:
      command.applyFrom = option.value;
      return {};
    case kColours:
      return TakeColours(command, option.value);
    case kFix:
      command.fix = true;
      return {};
    case kJobs:
      if (const std::optional<int> jobs = Number(option.value, 1, kMostJobs)) {
        command.jobs = *jobs;
        return {};
      }
      return "invalid number of jobs '" + option.value + "' (1 to " + std::to_string(kMostJobs) +
             ")";
    case kWidth:
      if (!drawing) break;
      command.width = Number(option.value, 1, kMostTextWidth);
      if (!command.width) {
        return "invalid width '" + option.value + "' (a number of columns, 1 to " +
               std::to_string(kMostTextWidth) + ")";
      }
      return {};
  }
  return TakeField(command.changes, option);
}

// The mode the options name, or the problem with them.
std::string FindMode(const std::vector<ParsedOption>& options, ScriptMode& mode) {
  const bool drawing = std::any_of(options.begin(), options.end(), [](const ParsedOption& option) {
    return option.id == kPrint || option.id == kRender;
  });
  const ParsedOption* named = nullptr;
  for (const ParsedOption& option : options) {
    const std::optional<ScriptMode> its = ModeOf(option.id, drawing);
    if (!its) continue;
    if (named && *its != mode) {
      return OptionName(named->id) + " and " + OptionName(option.id) + " cannot be used together";
    }
    if (!named) named = &option;
    mode = *its;
  }
  if (!named) {
    const int first = options.front().id;
    for (const ParsedOption& option : options) {
      if (option.id != kWidth) continue;
      mode = ScriptMode::SetFields;
      named = &option;
    }
    if (!named && first == kDryRun) return "--dry-run needs a change: a field, --strip or --apply";
    if (!named && (first == kColours || first == kGraphics)) {
      return OptionName(first) + " needs --print";
    }
    if (!named && first == kOutput) return "--output needs --render";
    if (!named && first == kFix) return "--fix needs --check";
    if (!named) return OptionName(first) + " needs --list";
  }
  for (const ParsedOption& option : options) {
    if (Modifies(option.id, mode)) continue;
    const bool modifierFirst = &option < named;
    const std::string modifier = OptionName(option.id);
    const std::string modeName = OptionName(named->id);
    return (modifierFirst ? modifier + " and " + modeName : modeName + " and " + modifier) +
           " cannot be used together";
  }
  return {};
}

std::string OperandProblem(const ScriptCommand& command) {
  if (command.mode == ScriptMode::Check && command.rehearsal == Rehearsal::DryRun && !command.fix)
    return "--dry-run needs --fix";
  if (command.mode == ScriptMode::List || command.mode == ScriptMode::Check) return {};
  if (command.mode == ScriptMode::Apply) {
    return command.paths.empty() ? "" : "--apply takes its paths from the objects, not operands";
  }
  if (command.paths.empty()) return "missing FILE operand";
  if ((command.mode == ScriptMode::Print || command.mode == ScriptMode::Render) &&
      command.paths.size() > 1) {
    return std::string(command.mode == ScriptMode::Render ? "--render" : "--print") +
           " takes one FILE, not " + std::to_string(command.paths.size());
  }
  return {};
}

}  // namespace

bool StartsScriptCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const std::string& first = arguments.front();
  return first == "-h" || OptionsNamed(first).size() == 1;
}

std::string FirstArgumentProblem(const std::vector<std::string>& arguments) {
  if (arguments.empty() || !arguments.front().starts_with("--") || arguments.front() == "--")
    return {};
  const std::string& first = arguments.front();
  const std::vector<const LongOption*> named = OptionsNamed(first);
  const std::string given = first.substr(0, first.find('='));
  if (named.empty()) return "unknown option " + given + " (see kolvare --help)";
  if (named.size() == 1) return {};
  std::string problem = "ambiguous option " + given + " (";
  for (std::size_t index = 0; index < named.size(); ++index) {
    if (index > 0) problem += index + 1 == named.size() ? " or " : ", ";
    problem += OptionName(named[index]->id);
  }
  return problem + "; see kolvare --help)";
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
  if (std::string problem = FindMode(parsed.options, command.mode); !problem.empty()) {
    return {std::nullopt, problem};
  }
  for (const ParsedOption& option : parsed.options) {
    if (std::string problem = Take(command, option); !problem.empty()) {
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
