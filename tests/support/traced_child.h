// Runs a piece of the program in a forked child that the test follows system call by system call,
// so it can act at an exact point of an operation: change a file as the child enters a call, or
// kill the child there. Nothing depends on timing, so every point can be visited in turn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kolvare::testing {

struct SystemCallStop {
  long number;    // the call's SYS_ number
  int index;      // 0, 1, 2, ... counting entries and exits since the body began
  bool entering;  // about to run (the call has not happened) or just returned (it has)
  std::array<std::uint64_t, 6> arguments{};  // as the call was entered (a descriptor, say)
};

enum class AtStop { Continue, Kill };

struct TracedResult {
  bool traced = false;  // false when this system does not allow tracing
  bool killed = false;  // ended by the test at a stop
  int exitCode = -1;    // the body returning gives 0, throwing 254
  int stops = 0;        // the stops the body went through
  std::string output;   // what the child wrote to its standard output
};

// Calls that only map memory touch no file, and their number varies from run to run under the
// sanitizers, which would shift every later kill point: kills count the other calls only.
bool MapsMemoryOnly(long number);

TracedResult RunTraced(const std::function<void()>& body,
                       const std::function<AtStop(const SystemCallStop&)>& atStop);

}  // namespace kolvare::testing
