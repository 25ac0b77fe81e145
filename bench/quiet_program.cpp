// posix_spawn with file actions: no fork of this process's memory, whose page tables the 100,000
// paths of a benchmark make large.
#include "bench/quiet_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace kolvare::bench {
namespace {

// Starts the program with its standard output on `output` (-1: /dev/null).
pid_t Spawn(const std::vector<std::string>& command, const std::string& directory, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output < 0) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + command.front());
  return pid;
}

int Reap(pid_t pid, const std::string& name) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) throw std::runtime_error(name + " ended by a signal");
  return WEXITSTATUS(status);
}

}  // namespace

int RunQuietly(const std::vector<std::string>& command, const std::string& directory) {
  return Reap(Spawn(command, directory, -1), command.front());
}

long PeakResidentKiB(const std::vector<std::string>& command, const std::string& directory) {
  char report[] = "/tmp/kolvare-peak-XXXXXX";
  const int file = mkstemp(report);
  if (file < 0) throw std::runtime_error("cannot make a file for the peak");
  close(file);
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), command.begin(), command.end());
  RunQuietly(timed, directory);
  long peak = -1;
  std::ifstream(report) >> peak;
  unlink(report);
  if (peak < 0) throw std::runtime_error("no peak memory for " + command.front());
  return peak;
}

std::string OutputOf(const std::vector<std::string>& command, const std::string& directory) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t pid = -1;
  try {
    pid = Spawn(command, directory, ends[1]);
  } catch (...) {
    close(ends[0]);
    close(ends[1]);
    throw;
  }
  close(ends[1]);
  std::string output;
  char bytes[65536];
  for (ssize_t n; (n = read(ends[0], bytes, sizeof bytes)) != 0;) {
    if (n > 0)
      output.append(bytes, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(ends[0]);
  Reap(pid, command.front());
  return output;
}

}  // namespace kolvare::bench
