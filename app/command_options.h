// The two information options a Linux command is expected to answer: --help (or -h) and
// --version. Only the first argument is looked at, as for masks; every other first argument is
// left to the directory scan. Answering writes to `out` only: no screen, no file.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kolvare {

// The exit code when the first argument asks for information (the text is then written to
// `out`); nullopt when the program should run as usual.
std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out);

}  // namespace kolvare
