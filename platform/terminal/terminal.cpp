#include "platform/terminal/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/system/deferred_signals.h"
#include "platform/system/write_all.h"
#include "platform/terminal/image_answers.h"
#include "platform/terminal/locale_charset.h"
#include "platform/terminal/terminal_signals.h"

namespace kolvare {
namespace {

constexpr int kLeastColumns = 80;
constexpr int kLeastRows = 24;
constexpr Milliseconds kProgressInterval{100};
// Long enough for a terminal across a slow link; a terminal that never answers costs it once.
constexpr Milliseconds kImageAnswerTime{400};

Milliseconds Now() {
  return std::chrono::duration_cast<Milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::string TerminalName() {
  const char* name = std::getenv("TERM");
  return name == nullptr ? "" : name;
}

}  // namespace

std::string Terminal::Open(ProcessStopper& stopper) {
  // A terminal in another character set would take bytes of the UTF-8 glyphs (9Bh, ...) for
  // control codes.
  if (const std::optional<std::string> locale =
          NonUtf8Locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")))
    return *locale + " is not UTF-8; a UTF-8 terminal is needed";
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
    pixelWidth_ = size.ws_xpixel;
    pixelHeight_ = size.ws_ypixel;
  }
  painter_->Resize(rows_, columns_);
  PictureScreen& picture = video_.picture;
  if (picture.shown && picture.redraw) picture.redraw(columns_, rows_);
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
  DeferredSignals held;            // an ending signal must not cut a sequence in half
  WriteAll(STDOUT_FILENO, bytes);  // a terminal gone away ends the program by its hang-up
  terminal_signals::SetLeaveBytes(painter_->LeaveBelowDrawing(video_));
  lastPaint_ = Now();
}

void Terminal::PaintAndHandBack() {
  Paint();
  DeferredSignals held;
  WriteAll(STDOUT_FILENO, painter_->Leave(video_));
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

std::string Terminal::ReadSent(int timeoutMs) {
  std::string bytes;
  pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0},
                       {terminal_signals::NoticeDescriptor(), POLLIN, 0}};
  if (poll(sources, 2, timeoutMs) <= 0) return bytes;
  if ((sources[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return bytes;
  for (;;) {
    char block[4096];
    const ssize_t count = read(STDIN_FILENO, block, sizeof block);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
      terminal_signals::EndAsSignal(SIGHUP);
    if (count < 0) return bytes;  // a signal: its notice is looked at first
    bytes.append(block, static_cast<std::size_t>(count));
    // A read that did not fill the block took all there was; a full one may have left more.
    if (static_cast<std::size_t>(count) < sizeof block) return bytes;
    pollfd more{STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, 0) <= 0) return bytes;
  }
}

ImageKind Terminal::Images() {
  if (images_) return *images_;
  {
    DeferredSignals held;
    WriteAll(STDOUT_FILENO, kImageQueries);
  }
  const Milliseconds deadline = Now() + kImageAnswerTime;
  std::string sent;
  ImageAnswers answers;
  for (answers = ReadImageAnswers(sent); !answers.complete && Now() < deadline;
       answers = ReadImageAnswers(sent)) {
    sent += ReadSent(static_cast<int>((deadline - Now()).count()));
  }
  images_ = answers.Kind();
  colourRegisters_ = answers.colourRegisters;
  for (const TerminalInput& input : decoder_.Feed(answers.rest, Now()))
    pendingInputs_.push_back(input);
  return *images_;
}

std::vector<KeyWord> Terminal::ReadKeys(int timeoutMs) {
  std::vector<TerminalInput> inputs = std::exchange(pendingInputs_, {});
  // Only a look that found nothing waiting may settle a lone Esc: bytes read late, however late,
  // still continue its sequence.
  const std::string bytes = ReadSent(inputs.empty() ? timeoutMs : 0);
  for (const TerminalInput& input :
       bytes.empty() ? decoder_.Expire(Now()) : decoder_.Feed(bytes, Now()))
    inputs.push_back(input);

  std::vector<KeyWord> keys;
  for (const TerminalInput& input : inputs) {
    switch (input.kind) {
      case InputKind::Key:
        keys.push_back(input.key);
        break;
      case InputKind::Break:
        keys.push_back(key::kBreak);
        break;
      case InputKind::Suspend:
        Suspend();
        break;
    }
  }
  return keys;
}

std::vector<KeyWord> Terminal::Collect(Wait wait) {
  ActOnNotices();
  if (wait == Wait::No) return ReadKeys(0);
  Paint();
  for (;;) {
    int timeoutMs = -1;  // nothing to settle: sleep in the kernel until a byte or a signal
    if (const std::optional<Milliseconds> deadline = decoder_.Deadline())
      timeoutMs = static_cast<int>(std::max<long long>(0, (*deadline - Now()).count()));
    if (std::vector<KeyWord> keys = ReadKeys(timeoutMs); !keys.empty()) return keys;
    ActOnNotices();
    Paint();
  }
}

std::vector<KeyWord> Terminal::CollectWithin(int milliseconds) {
  ActOnNotices();
  Paint();
  const Milliseconds until = Now() + Milliseconds(milliseconds);
  for (;;) {
    long long timeoutMs = std::max<long long>(0, (until - Now()).count());
    if (const std::optional<Milliseconds> deadline = decoder_.Deadline())
      timeoutMs =
          std::min<long long>(timeoutMs, std::max<long long>(0, (*deadline - Now()).count()));
    std::vector<KeyWord> keys = ReadKeys(static_cast<int>(timeoutMs));
    if (!keys.empty() || Now() >= until) return keys;
    ActOnNotices();
    Paint();
  }
}

std::vector<KeyWord> Terminal::ShowProgress() {
  // Between frames nothing is looked at: no system call slows the work down.
  if (lastPaint_ && Now() - *lastPaint_ < kProgressInterval) return {};
  std::vector<KeyWord> keys = Collect(Wait::No);
  Paint();
  return keys;
}

}  // namespace kolvare
