// The program runs in a child on the slave side; this process keeps the master side non-blocking
// and always drains it while it writes keys, so a program busy painting never stalls the run.
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace kolvare::bench {

PtyProgram::PtyProgram(const std::string& binary, const std::vector<std::string>& arguments,
                       const std::string& directory, Pixels pixels) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (pixels == Pixels::Said) {
    size.ws_xpixel = 640;
    size.ws_ypixel = 400;
  }
  std::vector<std::string> words{binary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!exited_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close(master_);
}

bool PtyProgram::ReadSome(int timeoutMs) {
  pollfd source{master_, POLLIN, 0};
  if (poll(&source, 1, timeoutMs) <= 0) return true;
  char bytes[4096];
  const ssize_t n = read(master_, bytes, sizeof bytes);
  if (n > 0) {
    pending_.append(bytes, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);  // EIO: the program closed its terminal
}

void PtyProgram::Send(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error("the program's terminal is gone");
    }
    if (!ReadSome(keys.empty() ? 0 : 5)) throw std::runtime_error("the program ended early");
  }
}

std::string PtyProgram::OutputUntilQuiet(std::chrono::milliseconds quiet) {
  for (std::size_t before = pending_.size();; before = pending_.size()) {
    if (!ReadSome(static_cast<int>(quiet.count())) || pending_.size() == before) break;
  }
  return std::exchange(pending_, std::string());
}

bool PtyProgram::OutputUntilShows(std::string_view text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::size_t searched = 0;  // where the text could start that the search has not yet tried
  while (pending_.find(text, searched) == std::string::npos) {
    searched = pending_.size() < text.size() ? 0 : pending_.size() - text.size() + 1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
  }
  pending_.clear();
  return true;
}

std::string PtyProgram::OutputUntil(std::string_view marker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (std::size_t at; (at = pending_.find(marker)) == std::string::npos;) {
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(100))
      throw std::runtime_error("the program never wrote what was awaited");
  }
  const std::size_t end = pending_.find(marker) + marker.size();
  std::string out = pending_.substr(0, end);
  pending_.erase(0, end);
  return out;
}

void PtyProgram::Signal(int signal) const {
  kill(child_, signal);
}

long PtyProgram::PeakResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(child_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM for the program");
}

int PtyProgram::WaitForExit() {
  while (!exited_) {
    const pid_t done = waitpid(child_, &status_, WNOHANG);
    if (done == child_) {
      exited_ = true;
      break;
    }
    ReadSome(20);  // keep its output flowing until it is gone
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace kolvare::bench
