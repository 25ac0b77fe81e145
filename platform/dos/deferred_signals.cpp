#include "platform/dos/deferred_signals.h"

#include <initializer_list>

namespace kolvare {

DeferredSignals::DeferredSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

DeferredSignals::~DeferredSignals() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace kolvare
