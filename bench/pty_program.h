// The real binary on a pseudo-terminal this process holds the other end of: every byte the program
// writes to its terminal is read here and counted, and keys are written as a terminal would send
// them. For the figures that only the whole program can give (terminal output, peak memory).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare::bench {

class PtyProgram {
 public:
  // Starts `binary` with `arguments` in `directory` on an 80x25 terminal of type xterm-256color,
  // which says it is 640x400 pixels (cells of 8x16) when `pixels` is set.
  enum class Pixels { Unsaid, Said };
  PtyProgram(const std::string& binary, const std::vector<std::string>& arguments,
             const std::string& directory, Pixels pixels = Pixels::Unsaid);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Writes `keys` (all of them, reading the program's output meanwhile so neither side blocks).
  void Send(std::string_view keys);
  // What the program wrote until it was silent for `quiet`; the earlier output is consumed.
  std::string OutputUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
  // Reads until the program's output holds `text` (true; the output so far is consumed), the
  // program is gone or `limit` has passed (false).
  bool OutputUntilShows(std::string_view text, std::chrono::milliseconds limit);
  // What the program wrote up to and including the first `marker` in it; what follows is kept.
  // Throws when it does not come within a few seconds.
  std::string OutputUntil(std::string_view marker);
  void Signal(int signal) const;
  // The program's peak resident memory so far, in KiB (VmHWM).
  long PeakResidentKiB() const;
  // Waits for the program to end; its exit status, or -1 when a signal ended it.
  int WaitForExit();

 private:
  // Reads what is there (waiting up to `timeoutMs`) into pending_; false once the program is gone.
  bool ReadSome(int timeoutMs);

  int master_ = -1;
  pid_t child_ = -1;
  std::string pending_;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace kolvare::bench
