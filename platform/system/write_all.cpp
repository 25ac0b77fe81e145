// write and poll only, both async-signal-safe, and nothing that allocates or takes a lock: the
// ending-signal handlers write the terminal's last bytes through here.
#include "platform/system/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kolvare {

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd room{descriptor, POLLOUT, 0};
      poll(&room, 1, -1);
      continue;
    }
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace kolvare
