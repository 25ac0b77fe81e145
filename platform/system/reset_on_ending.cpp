// A signal handler can reach only static storage, so the bytes live in one file-local buffer; one
// ResetOnEnding at a time sets it. The handler uses only async-signal-safe calls (write,
// tcgetattr, sigaction, raise): the signal is blocked while it runs, so the raise ends the
// program by the default action as soon as the handler returns.
#include "platform/system/reset_on_ending.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/system/ending_signals.h"

namespace kolvare {
namespace {

char resetBytes[ResetOnEnding::kMostResetBytes];
std::size_t resetLength = 0;

void WriteReset(int descriptor) {
  const ssize_t written = write(descriptor, resetBytes, resetLength);
  static_cast<void>(written);  // nothing more can be done about a failure here
}

void WriteResetToTerminalError() {
  termios modes{};
  if (tcgetattr(STDERR_FILENO, &modes) == 0) WriteReset(STDERR_FILENO);
}

void ResetAndEnd(int signal) {
  if (signal == SIGPIPE) {
    WriteResetToTerminalError();
  } else {
    WriteReset(STDOUT_FILENO);
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

}  // namespace

ResetOnEnding::ResetOnEnding(std::string_view bytes) {
  resetLength = std::min(bytes.size(), kMostResetBytes);
  std::memcpy(resetBytes, bytes.data(), resetLength);
  struct sigaction reset {};
  reset.sa_handler = ResetAndEnd;
  sigemptyset(&reset.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&EndingSignals(), signal) != 1) continue;
    sigaction(signal, nullptr, &previous_[signal]);
    // One the caller ignores (a job started in the background by a shell without job control)
    // stays ignored.
    if (previous_[signal].sa_handler != SIG_IGN) sigaction(signal, &reset, nullptr);
  }
}

void ResetOnEnding::OutputClosed() const {
  WriteResetToTerminalError();
}

ResetOnEnding::~ResetOnEnding() {
  for (int signal = 1; signal < NSIG; ++signal)
    if (sigismember(&EndingSignals(), signal) == 1) sigaction(signal, &previous_[signal], nullptr);
}

}  // namespace kolvare
