// The one way the program ends early (run-time error, Ctrl-Break). The real implementation paints
// the screen as it stands, restores the terminal's modes without erasing it, writes `message` to
// standard output and exits; tests substitute one that throws, so they can inspect what was left.
#pragma once

#include <string_view>

namespace kolvare {

class Stopper {
 public:
  virtual ~Stopper() = default;
  [[noreturn]] virtual void Stop(int exitCode, std::string_view message) = 0;
};

}  // namespace kolvare
