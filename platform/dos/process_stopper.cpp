#include "platform/dos/process_stopper.h"

#include <unistd.h>

namespace kolvare {

void ProcessStopper::RunUndos() {
  while (!undos_.empty()) {
    const auto undo = std::move(undos_.back());
    undos_.pop_back();
    undo();
  }
}

void ProcessStopper::Stop(int exitCode, std::string_view message) {
  RunUndos();
  for (std::size_t written = 0; written < message.size();) {
    const ssize_t n = write(STDOUT_FILENO, message.data() + written, message.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  _exit(exitCode);
}

}  // namespace kolvare
