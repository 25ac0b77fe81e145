// Holds back the signals that end or suspend the program (every ending signal and the terminal
// stop) while a file is being rewritten or a paint is being written, so the rewrite always
// finishes or is undone by the program itself; they are delivered as soon as the object goes out
// of scope.
#pragma once

#include <signal.h>

namespace kolvare {

class DeferredSignals {
 public:
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace kolvare
