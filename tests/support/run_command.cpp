#include "tests/support/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace kolvare::testing {

CommandResult RunCommand(const std::string& shellCommand) {
  CommandResult result;
  // Redirecting the shell itself covers every command in the list, not just the first.
  FILE* pipe = popen(("exec </dev/null; " + shellCommand).c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    // A single-quoted word cannot hold a quote, so the word is closed, an escaped quote added and
    // the word reopened: it's becomes 'it'\''s'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace kolvare::testing
