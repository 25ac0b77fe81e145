// A detached tmux session running one shell command in a pane of a given size: the real binary on
// a real terminal, for whole-program tests. Each session has its own tmux server (a unique socket
// name) and is killed on destruction. Every wait polls with a deadline; nothing sleeps blindly.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kolvare::testing {

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  std::string directory = ".";                // where the command starts
  std::string terminal = "tmux-256color";     // TERM inside the pane
  std::vector<std::string> environment = {};  // extra NAME=value settings for the command
};

// Calls `condition` every few milliseconds until it holds; false when `timeout` passed first.
bool PollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

class TmuxSession {
 public:
  // Starts `shellCommand` (run by sh) in a new pane. When the command ends, the pane keeps its
  // last screen and the command's exit status is kept for WaitForExit.
  explicit TmuxSession(const std::string& shellCommand, const TmuxOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux name, as send-keys takes them: "Up", "F1", "Escape", "Enter", "C-c", "M-x".
  void SendKeys(const std::vector<std::string>& keys);
  // One key `times` times in one go, written to the pane as fast as the program takes it.
  void SendKeyRepeated(const std::string& key, int times);
  // Text typed as it is (UTF-8), no key names.
  void Type(std::string_view text);
  void Resize(int columns, int rows);

  // The pane's rows from the top, as UTF-8 text without trailing spaces.
  std::vector<std::string> Screen() const;
  // Row `row` (1-based) of the pane; empty past the last row.
  std::string Row(int row) const;
  // The pane with colours and attributes as SGR sequences (capture-pane -e), rows joined by "\n".
  std::string ScreenWithColours() const;
  // A tmux format evaluated for the pane, e.g. "#{cursor_x},#{cursor_y}" or "#{alternate_on}".
  std::string Format(const std::string& format) const;

  // Waits until `text` shows anywhere on the screen.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits for the command to end: its exit status, or nothing at the deadline.
  std::optional<int> WaitForExit(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  TempDir files_;  // the configuration and the exit status file
  std::string socket_;
  std::string statusPath_;
};

}  // namespace kolvare::testing
