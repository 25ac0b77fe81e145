#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos_error.h"
#include "platform/system/ending_signals.h"
#include "platform/system/write_all.h"

namespace kolvare::terminal_signals {
namespace {

constexpr int kNoticeSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

struct SignalState {
  termios shellModes{};
  char leaveBytes[512] = {};
  volatile sig_atomic_t leaveLength = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t stopRequested = 0;
  volatile sig_atomic_t continued = 0;
  int noticePipe[2] = {-1, -1};
};
SignalState state;

void OnEndingSignal(int signal) {
  EndAsSignal(signal);
}

void OnNoticeSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGWINCH) state.resized = 1;
  if (signal == SIGTSTP) state.stopRequested = 1;
  if (signal == SIGCONT) state.continued = 1;
  const char wake = 0;
  [[maybe_unused]] const ssize_t ignored = write(state.noticePipe[1], &wake, 1);
  errno = savedErrno;
}

void InstallHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = EndingSignals();
  for (const int other : kNoticeSignals) sigaddset(&action.sa_mask, other);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void Install(const termios& shellModes) {
  state.shellModes = shellModes;
  if (state.noticePipe[0] < 0 && pipe2(state.noticePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    state.noticePipe[0] = state.noticePipe[1] = -1;
  }
  for (int number = 1; number < NSIG; ++number)
    if (sigismember(&EndingSignals(), number) == 1) InstallHandler(number, OnEndingSignal, 0);
  for (const int signal : kNoticeSignals) InstallHandler(signal, OnNoticeSignal, SA_RESTART);
}

void SetLeaveBytes(std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), sizeof state.leaveBytes);
  std::memcpy(state.leaveBytes, bytes.data(), length);
  state.leaveLength = static_cast<sig_atomic_t>(length);
}

void LeaveNow() {
  // The terminal may be gone: there is nothing more to hand back then.
  WriteAll(STDOUT_FILENO, {state.leaveBytes, static_cast<std::size_t>(state.leaveLength)});
  RestoreModes();
}

void RestoreModes() {
  tcsetattr(STDIN_FILENO, TCSANOW, &state.shellModes);
}

void EndAsSignal(int signal) {
  LeaveNow();
  _exit(ExitCodeFor(signal));
}

int NoticeDescriptor() {
  return state.noticePipe[0];
}

TerminalNotices TakeNotices() {
  sigset_t notices, previous;
  sigemptyset(&notices);
  for (const int signal : kNoticeSignals) sigaddset(&notices, signal);
  sigprocmask(SIG_BLOCK, &notices, &previous);
  char drained[64];
  while (read(state.noticePipe[0], drained, sizeof drained) > 0) {
  }
  TerminalNotices taken;
  taken.resized = state.resized != 0;
  taken.stopRequested = state.stopRequested != 0;
  taken.continued = state.continued != 0;
  state.resized = 0;
  state.stopRequested = 0;
  state.continued = 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return taken;
}

int ExitCodeFor(int signal) {
  return signal == SIGINT ? kCtrlBreak : 128 + signal;
}

}  // namespace kolvare::terminal_signals
