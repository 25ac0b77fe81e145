#include "tests/support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_command.h"

extern char** environ;

namespace kolvare::testing {

using namespace std::chrono_literals;
namespace {

std::string UniqueSocketName() {
  static std::atomic<int> counter{0};
  return "kolvare-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Runs a program with `arguments` (no shell) and returns its standard output.
std::string RunProgram(const std::vector<std::string>& arguments) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(output[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

}  // namespace

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

TmuxSession::TmuxSession(const std::string& shellCommand, const TmuxOptions& options)
    : socket_(UniqueSocketName()), statusPath_(files_ / "status") {
  const std::string configuration = files_ / "tmux.conf";
  std::ofstream(configuration) << "set -g status off\n"
                               << "set -g default-terminal " << options.terminal << "\n"
                               << "set -g history-limit 100\n";
  // The pane must outlive the command, so its last screen stays readable; tmux's own
  // remain-on-exit would write a line under it.
  const std::string wrapped = "sh -c " + ShellQuoted(shellCommand) + "; echo $? >" +
                              ShellQuoted(statusPath_ + ".part") + " && mv " +
                              ShellQuoted(statusPath_ + ".part") + " " + ShellQuoted(statusPath_) +
                              "; exec sleep 100000";
  std::vector<std::string> arguments = {"new-session", "-d",
                                        "-s",          "test",
                                        "-x",          std::to_string(options.columns),
                                        "-y",          std::to_string(options.rows),
                                        "-c",          options.directory};
  for (const std::string& setting : options.environment) {
    arguments.push_back("-e");
    arguments.push_back(setting);
  }
  arguments.push_back(wrapped);
  // The server reads the configuration once, when the first command starts it.
  std::vector<std::string> start = {"-f", configuration};
  start.insert(start.end(), arguments.begin(), arguments.end());
  Tmux(start);
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"env", "-u", "TMUX", "tmux", "-u", "-L", socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "test"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::SendKeyRepeated(const std::string& key, int times) {
  Tmux({"send-keys", "-t", "test", "-N", std::to_string(times), key});
}

void TmuxSession::Type(std::string_view text) {
  Tmux({"send-keys", "-t", "test", "-l", "--", std::string(text)});
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::Screen() const {
  std::istringstream text(Tmux({"capture-pane", "-p", "-t", "test"}));
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::string TmuxSession::Row(int row) const {
  const std::vector<std::string> rows = Screen();
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : std::string();
}

std::string TmuxSession::ScreenWithColours() const {
  return Tmux({"capture-pane", "-p", "-e", "-t", "test"});
}

std::string TmuxSession::Format(const std::string& format) const {
  std::string value = Tmux({"display-message", "-p", "-t", "test", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return PollUntil(
      [&] {
        for (const std::string& row : Screen())
          if (row.find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  std::optional<int> status;
  PollUntil(
      [&] {
        std::ifstream in(statusPath_);
        int value = 0;
        if (in >> value) status = value;
        return status.has_value();
      },
      timeout);
  return status;
}

}  // namespace kolvare::testing
