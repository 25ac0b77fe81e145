// The two information options a Linux command is expected to answer: --help (or -h) and
// --version. Only the first argument is looked at, as for masks; every other first argument is
// left to the directory scan. Answering writes to `out` only, no screen, no file, and an answer
// that cannot be written fails as coreutils do: a message on `errors` and exit code 1.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kolvare {

// The exit code when the first argument asks for information (the text is then written to
// `out`); nullopt when the program should run as usual.
std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out, std::ostream& errors);

}  // namespace kolvare
