// Reading a whole input a command is given (a named file, or the standard input) with plain reads,
// so that every failure is seen with its errno instead of reading as an early end, and with a
// bound on its length, so that an input without an end (/dev/zero) stops at once in bounded
// memory. A named file may be anything that reads (a pipe, /dev/fd/N); a directory fails its
// first read.
#pragma once

#include <cstddef>
#include <string>

namespace kolvare {

enum class InputEnd {
  Complete,    // read to its end
  TooLong,     // more than the bytes allowed; `bytes` holds the first of them
  NotOpened,   // the open failed with `error`
  ReadFailed,  // a read failed with `error`
};

struct WholeInput {
  std::string bytes;
  InputEnd end = InputEnd::Complete;
  int error = 0;  // errno, for NotOpened and ReadFailed
};

WholeInput ReadStandardInput(std::size_t mostBytes);
WholeInput ReadInputFile(const std::string& path, std::size_t mostBytes);

}  // namespace kolvare
