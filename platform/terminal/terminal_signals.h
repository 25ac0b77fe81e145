// The signals that concern the terminal. Ending signals (terminate, hang-up, interrupt, quit and
// every other that would end the process from outside: ending_signals.h) hand the terminal back
// and end the process from the handler itself, which only writes bytes prepared in advance and
// restores the saved modes (both async-signal-safe). Resize, stop and continue are only noted and
// wake a poll on NoticeDescriptor(); the terminal acts on them in its own flow.
// The state is process-wide because signal handlers need it; one terminal owns it.
#pragma once

#include <termios.h>

#include <string_view>

namespace kolvare {

struct TerminalNotices {
  bool resized = false;
  bool stopRequested = false;
  bool continued = false;
};

namespace terminal_signals {

// Remembers the modes to restore and installs the handlers; call before changing any mode.
void Install(const termios& shellModes);
// The bytes an ending signal writes before restoring the modes. Call with the ending signals held
// (DeferredSignals), so a handler never sees them half changed.
void SetLeaveBytes(std::string_view bytes);
// Writes the leave bytes and restores the shell's modes, exactly as an ending signal does.
void LeaveNow();
// Restores the shell's modes only.
void RestoreModes();
// Hands the terminal back and ends the process as `signal` would have.
[[noreturn]] void EndAsSignal(int signal);
// Readable while notices are waiting.
int NoticeDescriptor();
// The notices since the last call.
TerminalNotices TakeNotices();
// Interrupt ends with 255 like Ctrl-C on DOS; every other signal with 128 + its number.
int ExitCodeFor(int signal);

}  // namespace terminal_signals
}  // namespace kolvare
