#include "platform/dos/deferred_signals.h"

#include "platform/dos/ending_signals.h"

namespace kolvare {

DeferredSignals::DeferredSignals() {
  sigset_t held = EndingSignals();
  sigaddset(&held, SIGTSTP);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

DeferredSignals::~DeferredSignals() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace kolvare
