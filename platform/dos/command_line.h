// The program's command line. Only the first argument means anything, as on DOS; it is taken
// whole (a quoted argument may hold spaces), and none means an empty text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kolvare {

class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  std::string FirstArgument() const { return arguments_.empty() ? std::string() : arguments_[0]; }

 private:
  std::vector<std::string> arguments_;
};

}  // namespace kolvare
