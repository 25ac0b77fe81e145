#include "platform/system/deferred_signals.h"

#include "platform/system/ending_signals.h"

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
