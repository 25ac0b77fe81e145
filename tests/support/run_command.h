// Runs a shell command for a test and collects its standard output and exit status. Standard input
// is /dev/null, so a program under test never finds a terminal there.
#pragma once

#include <string>
#include <string_view>

namespace kolvare::testing {

struct CommandResult {
  int exitCode = -1;  // -1 when the command could not run or was ended by a signal
  std::string output;
};

CommandResult RunCommand(const std::string& shellCommand);
// `text` as one single-quoted shell word.
std::string ShellQuoted(std::string_view text);

}  // namespace kolvare::testing
