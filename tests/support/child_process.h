// Runs a piece of the program in a forked child, as the real program would run it, and collects
// what it wrote to standard output and how it ended. For testing the run-time stop, which ends the
// process, and for running an operation with a user's rights instead of root's.
#pragma once

#include <functional>
#include <string>

namespace kolvare::testing {

struct ChildResult {
  int exitCode = -1;  // -1 when the child was ended by a signal
  std::string output;
};

// The child exits 0 if `body` returns, 254 if it throws.
ChildResult RunInChild(const std::function<void()>& body);

}  // namespace kolvare::testing
