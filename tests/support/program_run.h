// Runs a program the way a script would: given arguments (no shell), a working directory and
// bytes on standard input, collecting standard output, standard error and the exit status apart,
// so a test can compare each with what a user would see.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvare::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program could not start or was ended by a signal
  std::string out;
  std::string err;
};

// `command` starts with the program, found on PATH when it has no "/".
ProgramResult RunProgram(const std::vector<std::string>& command, const std::string& directory,
                         std::string_view input = "");

}  // namespace kolvare::testing
