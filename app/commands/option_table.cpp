// The rows keep the order the options have always had, the field options between --recursive and
// --strip, since an ambiguous abbreviation lists its candidates in it. An option's id is its short
// form where it has one, else 0x100 plus its place in the table.
#include "app/commands/option_table.h"

#include <algorithm>
#include <cassert>

#include "app/commands/script_fields.h"
#include "art/art_settings.h"

namespace kolvare {
namespace {

constexpr int kMostJobs = 1024;
constexpr int kFirstLongId = 0x100;
constexpr int kMostImageWidth = 16384;

using Take = decltype(CommandOption::take);

std::string Nothing(const std::string&, ScriptCommand&) {
  return {};
}

CommandOption Names(std::string_view name, ScriptMode mode, char letter = 0,
                    OptionValue value = OptionValue::None, Take take = Nothing) {
  return {std::string(name), letter, value, mode, 0, {}, std::move(take)};
}

CommandOption Modifies(const char* name, ModeSet with, std::string_view needs, Take take,
                       OptionValue value = OptionValue::Required, char letter = 0) {
  return {name, letter, value, std::nullopt, with, needs, std::move(take)};
}

// A modifier without a value: it sets one member of the command.
template <class Value>
CommandOption Switch(const char* name, ModeSet with, std::string_view needs,
                     Value ScriptCommand::*member, Value value, char letter = 0) {
  return Modifies(
      name, with, needs,
      [member, value](const std::string&, ScriptCommand& command) {
        command.*member = value;
        return std::string();
      },
      OptionValue::None, letter);
}

// A value that is one of a few words, each naming what `member` is given.
template <class Value>
Take Choice(Value ScriptCommand::*member, std::vector<std::pair<std::string_view, Value>> choices,
            std::string_view option, std::string_view expected) {
  return [=](const std::string& text, ScriptCommand& command) {
    for (const auto& [name, value] : choices) {
      if (text != name) continue;
      command.*member = value;
      return std::string();
    }
    return "invalid " + std::string(option) + " '" + text + "' (" + std::string(expected) + ")";
  };
}

std::string TakeJobs(const std::string& text, ScriptCommand& command) {
  const std::optional<int> jobs = DecimalNumber(text, 1, kMostJobs);
  if (!jobs)
    return "invalid number of jobs '" + text + "' (1 to " + std::to_string(kMostJobs) + ")";
  command.jobs = *jobs;
  return {};
}

std::string TakeWidth(const std::string& text, ScriptCommand& command) {
  command.width = DecimalNumber(text, 1, kMostTextWidth);
  if (command.width) return {};
  return "invalid width '" + text + "' (a number of columns, 1 to " +
         std::to_string(kMostTextWidth) + ")";
}

std::string TakeOutput(const std::string& text, ScriptCommand& command) {
  if (text.empty()) return "invalid output '' (a file name, or - for standard output)";
  command.output = text;
  return {};
}

std::string TakeBaud(const std::string& text, ScriptCommand& command) {
  command.baud = ParseLineSpeed(text);
  if (command.baud) return {};
  return "invalid line speed '" + text + "' (bits a second, 1 to " +
         std::to_string(kMostLineSpeed) + ", or unlimited)";
}

// A width in pixels into `member`.
Take TakePixels(std::optional<int> ScriptCommand::*member, std::string_view option) {
  return [=](const std::string& text, ScriptCommand& command) {
    command.*member = DecimalNumber(text, 1, kMostImageWidth);
    if (command.*member) return std::string();
    return "invalid " + std::string(option) + " '" + text + "' (a number of pixels, 1 to " +
           std::to_string(kMostImageWidth) + ")";
  };
}

// What the field options mean beside --print or --render.
std::vector<CommandOption> DrawingOptions() {
  const ModeSet drawn = Modes({ScriptMode::Print, ScriptMode::Render});
  return {
      Modifies("width", drawn, {}, TakeWidth),
      Modifies("font", drawn, {},
               [](const std::string& text, ScriptCommand& command) {
                 command.fontName = text;
                 return std::string();
               }),
      Modifies("letter-spacing", drawn, {},
               [](const std::string& text, ScriptCommand& command) {
                 command.letterSpacing = LetterSpacingByName(text);
                 // "none" would mean the record's spacing, which leaving the option out says.
                 if (command.letterSpacing == LetterSpacing::None) command.letterSpacing.reset();
                 if (command.letterSpacing) return std::string();
                 return "invalid letter spacing '" + text + "' (8 or 9)";
               }),
      Modifies("aspect", drawn, {},
               [](const std::string& text, ScriptCommand& command) {
                 command.aspect = AspectByName(text);
                 if (!command.aspect)
                   return "invalid aspect '" + text + "' (none, legacy or square)";
                 // No stretching asked for: the pixels stay square whatever the record says.
                 if (command.aspect == AspectRatio::None) command.aspect = AspectRatio::Square;
                 return std::string();
               }),
  };
}

std::vector<CommandOption> Rows() {
  using enum ScriptMode;
  std::vector<CommandOption> rows = {
      Names("help", Help, 'h'),
      Names("version", Version),
      Names("list", List),
      Switch("json", Modes({List, Check}), "--list", &ScriptCommand::format, ListFormat::Json),
      Switch("recursive", Modes({List, SetFields, Strip, Check}), "--list", &ScriptCommand::descent,
             Descent::Subdirectories, 'r'),
  };
  for (const ScriptField& field : ScriptFields()) {
    if (field.option.empty()) continue;
    rows.push_back(Names(field.option, SetFields, 0, OptionValue::Required,
                         [&field](const std::string& text, ScriptCommand& command) {
                           return field.fromOption(text, command.changes);
                         }));
  }
  const std::vector<CommandOption> later = {
      Names("strip", Strip),
      Names("print", Print),
      Switch("dry-run", Modes({SetFields, Strip, Apply, Check}),
             "a change: a field, --strip or --apply", &ScriptCommand::rehearsal, Rehearsal::DryRun),
      Names("apply", Apply, 0, OptionValue::Required,
            [](const std::string& text, ScriptCommand& command) {
              command.applyFrom = text;
              return std::string();
            }),
      Modifies("colors", Modes({Print}), "--print",
               Choice<std::optional<ColourDepth>>(&ScriptCommand::colours,
                                                  {{"16", ColourDepth::Sixteen},
                                                   {"256", ColourDepth::TwoFiftySix},
                                                   {"truecolor", ColourDepth::TrueColour},
                                                   {"auto", std::nullopt}},
                                                  "colors", "auto, 16, 256 or truecolor")),
      Names("check", Check),
      Switch("fix", Modes({Check}), "--check", &ScriptCommand::fix, true),
      Modifies("jobs", Modes({List, Check}), "--list", TakeJobs, OptionValue::Required, 'j'),
      Modifies("graphics", Modes({Print}), "--print",
               Choice<Graphics>(&ScriptCommand::graphics,
                                {{"text", Graphics::Text},
                                 {"kitty", Graphics::Kitty},
                                 {"sixel", Graphics::Sixel},
                                 {"iterm", Graphics::Iterm}},
                                "graphics", "text, kitty, sixel or iterm")),
      Names("render", Render),
      Modifies("output", Modes({Render}), "--render", TakeOutput, OptionValue::Required, 'o'),
      Names("fonts", Fonts),
      Switch("animate", Modes({Render}), "--render", &ScriptCommand::animate, true),
      Modifies("baud", Modes({Print, Render}), "--print or --render", TakeBaud),
      Modifies("image-width", Modes({Print}), "--print",
               TakePixels(&ScriptCommand::imageWidth, "image width")),
      Modifies("thumbnail", Modes({Render}), "--render",
               TakePixels(&ScriptCommand::thumbnailWidth, "thumbnail width")),
  };
  rows.insert(rows.end(), later.begin(), later.end());
  return rows;
}

struct OptionTable {
  std::vector<CommandOption> rows = Rows();
  std::vector<CommandOption> drawing = DrawingOptions();
  std::vector<LongOption> longOptions;

  OptionTable() {
    for (std::size_t index = 0; index < rows.size(); ++index) {
      const CommandOption& row = rows[index];
      const int id = row.letter ? row.letter : kFirstLongId + static_cast<int>(index);
      longOptions.push_back({row.name.c_str(), row.value, id, row.letter != 0});
    }
  }

  std::size_t IndexOf(int id) const {
    const auto found = std::find_if(longOptions.begin(), longOptions.end(),
                                    [id](const LongOption& option) { return option.id == id; });
    assert(found != longOptions.end());
    return static_cast<std::size_t>(found - longOptions.begin());
  }
};

const OptionTable& Table() {
  static const OptionTable table;
  return table;
}

}  // namespace

std::span<const LongOption> LongOptions() {
  return Table().longOptions;
}

const CommandOption& OptionOf(int id, Drawing drawing) {
  const OptionTable& table = Table();
  const CommandOption& row = table.rows[table.IndexOf(id)];
  if (drawing == Drawing::Absent) return row;
  const auto drawn =
      std::find_if(table.drawing.begin(), table.drawing.end(),
                   [&](const CommandOption& other) { return other.name == row.name; });
  return drawn == table.drawing.end() ? row : *drawn;
}

std::string OptionName(int id) {
  return "--" + Table().rows[Table().IndexOf(id)].name;
}

}  // namespace kolvare
