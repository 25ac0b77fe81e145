// The real binary run as a script runs it: arguments without a shell, in a given directory, its
// standard output thrown away, so a figure measures the program and not a terminal or a pipe.
#pragma once

#include <string>
#include <vector>

namespace kolvare::bench {

// The exit status; throws when the program cannot be started or ends by a signal.
int RunQuietly(const std::vector<std::string>& command, const std::string& directory);
// The program's own peak resident memory in KiB, from one run of its own (not timed). A program
// spawned from here starts from this process's memory, whose peak it would report as its own, so
// GNU time, small, forks it and tells its peak.
long PeakResidentKiB(const std::vector<std::string>& command, const std::string& directory);
// What the program writes to its standard output, run as RunQuietly runs it.
std::string OutputOf(const std::vector<std::string>& command, const std::string& directory);

}  // namespace kolvare::bench
