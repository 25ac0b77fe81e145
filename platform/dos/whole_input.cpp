// Reads in blocks until a read answers 0 (the end) or one byte more than allowed has arrived:
// that byte proves the input too long without waiting for the rest. A standard input left
// non-blocking by whoever started the program is waited for, not taken for a failure.
#include "platform/dos/whole_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

WholeInput ReadDescriptor(int descriptor, std::size_t mostBytes) {
  WholeInput input;
  char block[kBlockBytes];
  while (input.bytes.size() <= mostBytes) {
    const std::size_t wanted = std::min(sizeof block, mostBytes + 1 - input.bytes.size());
    const ssize_t n = read(descriptor, block, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd readable{descriptor, POLLIN, 0};
      if (poll(&readable, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n < 0) {
      input.end = InputEnd::ReadFailed;
      input.error = errno;
      return input;
    }
    if (n == 0) return input;
    input.bytes.append(block, static_cast<std::size_t>(n));
  }
  input.end = InputEnd::TooLong;
  input.bytes.resize(mostBytes);
  return input;
}

}  // namespace

WholeInput ReadStandardInput(std::size_t mostBytes) {
  return ReadDescriptor(STDIN_FILENO, mostBytes);
}

WholeInput ReadInputFile(const std::string& path, std::size_t mostBytes) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    WholeInput input;
    input.end = InputEnd::NotOpened;
    input.error = errno;
    return input;
  }
  WholeInput input = ReadDescriptor(descriptor, mostBytes);
  close(descriptor);
  return input;
}

}  // namespace kolvare
