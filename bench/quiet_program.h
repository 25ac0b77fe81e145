// The real binary run as a script runs it: arguments without a shell, in a given directory, its
// standard output thrown away, so a figure measures the program and not a terminal or a pipe.
#pragma once

#include <string>
#include <vector>

namespace kolvare::bench {

// The exit status; throws when the program cannot be started or ends by a signal. With
// `peakKibibytes` the program's peak resident memory (its maximum resident set size) is put there.
int RunQuietly(const std::vector<std::string>& command, const std::string& directory,
               long* peakKibibytes = nullptr);
// What the program writes to its standard output, run as RunQuietly runs it.
std::string OutputOf(const std::vector<std::string>& command, const std::string& directory);

}  // namespace kolvare::bench
