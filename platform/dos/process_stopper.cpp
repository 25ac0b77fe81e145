#include "platform/dos/process_stopper.h"

#include <unistd.h>

#include "platform/system/write_all.h"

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
  WriteAll(STDOUT_FILENO, message);
  _exit(exitCode);
}

}  // namespace kolvare
