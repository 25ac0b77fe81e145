// The run-time stop for the commands that handle many files in one run: a failing file operation
// ends only the work on the current file. Stop throws OperationFailed with the DOS code; the
// caller catches it around each file, reports it and goes on. Unwinding closes the files and
// removes a temporary copy, as the failure stop's undo steps (already run) expect.
#pragma once

#include <string_view>

#include "platform/dos/stopper.h"

namespace kolvare {

struct OperationFailed {
  int code;  // the DOS code the run-time error would have ended the program with
};

class OperationStopper : public Stopper {
 public:
  [[noreturn]] void Stop(int exitCode, std::string_view /*message*/) override {
    throw OperationFailed{exitCode};
  }
};

}  // namespace kolvare
