// The two steps every input a command is given goes through, whole or a line at a time: the open of
// a named input (anything that reads: a file, a pipe, /dev/fd/N), and a read that waits for a
// standard input left non-blocking by whoever started the program instead of taking it for a
// failure, and is made again after a signal.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace kolvare {

// The descriptor, or -1 with errno set.
int OpenInputFile(const std::string& path);
// As read(2): the bytes read, 0 at the end, -1 with errno set.
ssize_t ReadInputBlock(int descriptor, char* buffer, std::size_t count);

}  // namespace kolvare
