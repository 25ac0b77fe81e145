#include "platform/terminal/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/dos/deferred_signals.h"
#include "platform/terminal/terminal_signals.h"

namespace kolvare {
namespace {

constexpr int kLeastColumns = 80;
constexpr int kLeastRows = 24;
constexpr Milliseconds kProgressInterval{100};

Milliseconds Now() {
  return std::chrono::duration_cast<Milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
      continue;
    }
    if (written <= 0) return;  // the terminal is gone; its hang-up ends the program
    done += static_cast<std::size_t>(written);
  }
}

std::string TerminalName() {
  const char* name = std::getenv("TERM");
  return name == nullptr ? "" : name;
}

}  // namespace

std::string Terminal::Open(ProcessStopper& stopper) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return "standard input and standard output must be a terminal";
  std::optional<TerminalCapabilities> capabilities = LoadTerminalCapabilities();
  if (!capabilities) return "unknown terminal type \"" + TerminalName() + "\", or it has no cursor";
  painter_.emplace(*capabilities);
  rows_ = capabilities->rows;
  columns_ = capabilities->columns;
  TakeSize();
  if (columns_ < kLeastColumns || rows_ < kLeastRows) {
    return "the terminal has " + std::to_string(columns_) + "x" + std::to_string(rows_) +
           " cells; it needs at least " + std::to_string(kLeastColumns) + "x" +
           std::to_string(kLeastRows);
  }
  if (tcgetattr(STDIN_FILENO, &shellModes_) != 0) return "the terminal's modes cannot be read";

  terminal_signals::Install(shellModes_);
  {
    DeferredSignals held;
    terminal_signals::SetLeaveBytes(painter_->LeaveBelowDrawing(video_));
  }
  EnterProgramModes();
  stopper.PushUndo([this] { PaintAndHandBack(); });
  return {};
}

void Terminal::TakeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  painter_->Resize(rows_, columns_);
}

// Raw input: every key arrives as its bytes at once, Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q included.
// Output processing stays as the shell had it.
void Terminal::EnterProgramModes() {
  termios modes = shellModes_;
  modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void Terminal::Paint() {
  if (!painter_) return;
  const std::string bytes = painter_->Paint(video_);
  DeferredSignals held;  // an ending signal must not cut a sequence in half
  WriteAll(bytes);
  terminal_signals::SetLeaveBytes(painter_->LeaveBelowDrawing(video_));
  lastPaint_ = Now();
}

void Terminal::PaintAndHandBack() {
  Paint();
  DeferredSignals held;
  WriteAll(painter_->Leave(video_));
  terminal_signals::RestoreModes();
}

void Terminal::Suspend() {
  terminal_signals::LeaveNow();
  struct sigaction stopByDefault = {};
  struct sigaction ours = {};
  stopByDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopByDefault.sa_mask);
  sigaction(SIGTSTP, &stopByDefault, &ours);
  kill(0, SIGTSTP);  // the whole job stops, as the shell expects; returns once continued
  sigaction(SIGTSTP, &ours, nullptr);
  terminal_signals::TakeNotices();  // the continue that brought us back
  EnterProgramModes();
  TakeSize();
  Paint();
}

void Terminal::ActOnNotices() {
  const TerminalNotices notices = terminal_signals::TakeNotices();
  if (notices.stopRequested) {
    Suspend();
    return;
  }
  if (notices.continued) EnterProgramModes();  // stopped from outside: the shell reset the modes
  if (notices.resized || notices.continued) TakeSize();
}

bool Terminal::ReadKeys(Keyboard& keyboard, int timeoutMs) {
  pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0},
                       {terminal_signals::NoticeDescriptor(), POLLIN, 0}};
  const int ready = poll(sources, 2, timeoutMs);
  std::vector<TerminalInput> inputs;
  if (ready > 0 && (sources[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
      terminal_signals::EndAsSignal(SIGHUP);
    if (count > 0) inputs = decoder_.Feed({bytes, static_cast<std::size_t>(count)}, Now());
  }
  for (const TerminalInput& input : decoder_.Expire(Now())) inputs.push_back(input);

  bool arrived = false;
  for (const TerminalInput& input : inputs) {
    switch (input.kind) {
      case InputKind::Key:
        keyboard.Type(input.key);
        arrived = true;
        break;
      case InputKind::Break:
        keyboard.PressBreak();
        arrived = true;
        break;
      case InputKind::Suspend:
        Suspend();
        break;
    }
  }
  return arrived;
}

void Terminal::Collect(Keyboard& keyboard, Wait wait) {
  ActOnNotices();
  if (wait == Wait::No) {
    ReadKeys(keyboard, 0);
    return;
  }
  Paint();
  for (;;) {
    int timeoutMs = -1;  // nothing to settle: sleep in the kernel until a byte or a signal
    if (const std::optional<Milliseconds> deadline = decoder_.Deadline())
      timeoutMs = static_cast<int>(std::max<long long>(0, (*deadline - Now()).count()));
    if (ReadKeys(keyboard, timeoutMs)) return;
    ActOnNotices();
    Paint();
  }
}

void Terminal::ShowProgress(Keyboard& keyboard) {
  Collect(keyboard, Wait::No);
  if (!lastPaint_ || Now() - *lastPaint_ >= kProgressInterval) Paint();
}

}  // namespace kolvare
