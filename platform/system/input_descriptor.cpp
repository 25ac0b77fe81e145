#include "platform/system/input_descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kolvare {

int OpenInputFile(const std::string& path) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

ssize_t ReadInputBlock(int descriptor, char* buffer, std::size_t count) {
  for (;;) {
    const ssize_t n = read(descriptor, buffer, count);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    pollfd readable{descriptor, POLLIN, 0};
    if (poll(&readable, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

}  // namespace kolvare
