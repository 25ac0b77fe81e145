// The set is made once, before any handler is installed, and only read afterwards; the real-time
// range is read at run time because the C library keeps its first few for itself.
#include "platform/system/ending_signals.h"

#include <initializer_list>

namespace kolvare {
namespace {

sigset_t MakeEndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGPWR, SIGXCPU, SIGIO, SIGSTKFLT})
    sigaddset(&signals, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

const sigset_t& EndingSignals() {
  static const sigset_t signals = MakeEndingSignals();
  return signals;
}

}  // namespace kolvare
