// While one lives, an ending signal (Ctrl-C, a hang-up, a closed pipe...) first writes a few
// bytes that put a terminal back as it was (colours reset, cursor shown), then ends the program
// as that signal would: output written at a line's pace is often cut off in the middle of a
// coloured run. A closed pipe cannot carry them, so then they go to standard error when it is a
// terminal, which is where the pipe's reader most likely wrote.
#pragma once

#include <signal.h>

#include <string_view>

namespace kolvare {

class ResetOnEnding {
 public:
  // `bytes` (at most kMostResetBytes) are written to standard output.
  explicit ResetOnEnding(std::string_view bytes);
  ~ResetOnEnding();
  ResetOnEnding(const ResetOnEnding&) = delete;
  ResetOnEnding& operator=(const ResetOnEnding&) = delete;

  // The output was found closed (a pipe whose reader left while the signal was ignored): the
  // bytes go to standard error when that is a terminal.
  void OutputClosed() const;

  static constexpr std::size_t kMostResetBytes = 64;

 private:
  struct sigaction previous_[NSIG] = {};
};

}  // namespace kolvare
