// Every option of the commands for scripts, a row each: its names, the mode it names or the modes
// it goes with, and how it sets its value into the command. The getopt table, the mode of a command
// line and its usage problems all come from these rows; the help text and the manual page are
// held to them by tests. The fields of the record are rows of ScriptFields, taken in here.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/command_options.h"
#include "platform/system/long_options.h"

namespace kolvare {

// Modes as bits, for the modes a modifying option goes with.
using ModeSet = unsigned;
constexpr ModeSet ModeBit(ScriptMode mode) {
  return 1u << static_cast<unsigned>(mode);
}
constexpr ModeSet Modes(std::initializer_list<ScriptMode> modes) {
  ModeSet set = 0;
  for (const ScriptMode mode : modes) set |= ModeBit(mode);
  return set;
}

struct CommandOption {
  std::string name;  // without the leading "--"
  char letter = 0;   // the short form "-c"; 0 for none
  OptionValue value = OptionValue::None;
  std::optional<ScriptMode> mode;  // the mode the option names; none for one that modifies
  ModeSet with = 0;                // a modifier's modes
  std::string_view needs;          // a modifier alone: what it needs ("--json needs --list")
  // The option's value into `command`; the usage problem when the value is unusable.
  std::function<std::string(const std::string& text, ScriptCommand& command)> take;
};

// --width, --font, --letter-spacing and --aspect set fields of the record, except beside --print
// or --render, where they say what to draw with.
enum class Drawing { Absent, Present };

// In the order getopt_long lists the candidates of an ambiguous abbreviation.
std::span<const LongOption> LongOptions();
// The row of a ParsedOption's id.
const CommandOption& OptionOf(int id, Drawing drawing);
// "--NAME" of a ParsedOption's id.
std::string OptionName(int id);

}  // namespace kolvare
