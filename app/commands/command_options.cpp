// The command line as the option table reads it: whether a first argument starts a command for
// scripts (an option, by its whole name or a unique abbreviation, as getopt_long takes them
// anywhere), and how the whole command line parses. Every option belongs to one mode; mixing modes
// is a usage problem.
#include "app/commands/command_options.h"

#include <algorithm>

#include "app/commands/option_table.h"

namespace kolvare {
namespace {

// The options "--NAME" or "--NAME=VALUE" may mean, as getopt_long reads it: the one named exactly,
// else every option whose name begins with NAME (one: an abbreviation; more: ambiguous).
std::vector<const LongOption*> OptionsNamed(std::string_view argument) {
  if (!argument.starts_with("--") || argument.size() == 2) return {};
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  if (name.empty()) return {};
  std::vector<const LongOption*> named;
  for (const LongOption& option : LongOptions()) {
    if (name == option.name) return {&option};
    if (std::string_view(option.name).starts_with(name)) named.push_back(&option);
  }
  return named;
}

Drawing DrawingOf(const std::vector<ParsedOption>& options) {
  const bool drawing = std::any_of(options.begin(), options.end(), [](const ParsedOption& option) {
    const std::optional<ScriptMode> mode = OptionOf(option.id, Drawing::Absent).mode;
    return mode == ScriptMode::Print || mode == ScriptMode::Render;
  });
  return drawing ? Drawing::Present : Drawing::Absent;
}

// The mode the options name, or the problem with them.
std::string FindMode(const std::vector<ParsedOption>& options, ScriptMode& mode) {
  const Drawing drawing = DrawingOf(options);
  const ParsedOption* named = nullptr;
  for (const ParsedOption& option : options) {
    const std::optional<ScriptMode> its = OptionOf(option.id, drawing).mode;
    if (!its) continue;
    if (named && *its != mode) {
      return OptionName(named->id) + " and " + OptionName(option.id) + " cannot be used together";
    }
    if (!named) named = &option;
    mode = *its;
  }
  if (!named) {
    const int first = options.front().id;
    return OptionName(first) + " needs " + std::string(OptionOf(first, drawing).needs);
  }
  for (const ParsedOption& option : options) {
    const CommandOption& row = OptionOf(option.id, drawing);
    if (row.mode || (row.with & ModeBit(mode)) != 0) continue;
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
  if (command.imageWidth && command.graphics == Graphics::Text)
    return "--image-width needs --graphics kitty, sixel or iterm";
  if (command.mode == ScriptMode::List || command.mode == ScriptMode::Check) return {};
  if (command.mode == ScriptMode::Fonts)
    return command.paths.empty() ? "" : "--fonts takes no operand";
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
  const ParsedArguments parsed = ParseLongOptions(arguments, LongOptions());
  if (!parsed.problem.empty()) return {std::nullopt, parsed.problem};
  ScriptCommand command;
  for (const ParsedOption& option : parsed.options) {
    const std::optional<ScriptMode> mode = OptionOf(option.id, Drawing::Absent).mode;
    if (mode == ScriptMode::Help || mode == ScriptMode::Version) {
      command.mode = *mode;
      return {command, {}};
    }
  }
  if (parsed.options.empty()) return {std::nullopt, "no option given"};
  if (std::string problem = FindMode(parsed.options, command.mode); !problem.empty()) {
    return {std::nullopt, problem};
  }
  const Drawing drawing = command.mode == ScriptMode::Print || command.mode == ScriptMode::Render
                              ? Drawing::Present
                              : Drawing::Absent;
  for (const ParsedOption& option : parsed.options) {
    if (std::string problem = OptionOf(option.id, drawing).take(option.value, command);
        !problem.empty()) {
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

}  // namespace kolvare
