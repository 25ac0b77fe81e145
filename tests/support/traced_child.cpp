// The child stops itself, then makes one getppid call as a marker before the body, so the counting
// starts with the body's own calls whatever the C library does around the stop. Output goes to a
// pipe read once the child is gone; the bodies write little, far below a pipe's buffer.
#include "tests/support/traced_child.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace kolvare::testing {
namespace {

constexpr int kNotTraceable = 77;

[[noreturn]] void RunChild(const std::function<void()>& body, int output) {
  dup2(output, STDOUT_FILENO);
  close(output);
  if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNotTraceable);
  raise(SIGSTOP);
  syscall(SYS_getppid);
  try {
    body();
  } catch (...) {
    std::fflush(stdout);
    _exit(254);
  }
  std::fflush(stdout);
  _exit(0);
}

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

bool MapsMemoryOnly(long number) {
  return number == SYS_mmap || number == SYS_munmap || number == SYS_mprotect ||
         number == SYS_madvise || number == SYS_brk || number == SYS_mremap;
}

TracedResult RunTraced(const std::function<void()>& body,
                       const std::function<AtStop(const SystemCallStop&)>& atStop) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipeEnds[0]);
    RunChild(body, pipeEnds[1]);
  }
  close(pipeEnds[1]);

  TracedResult result;
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSTOPPED(status)) {
    result.traced = true;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool started = false;
    long number = -1;
    std::array<std::uint64_t, 6> arguments{};
    for (int signal = 0;;) {
      ptrace(PTRACE_SYSCALL, child, nullptr, signal);
      waitpid(child, &status, 0);
      if (WIFEXITED(status) || WIFSIGNALED(status)) break;
      signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
      __ptrace_syscall_info call{};
      if (signal != 0 || ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) continue;
      const bool entering = call.op == PTRACE_SYSCALL_INFO_ENTRY;
      if (entering) {
        number = static_cast<long>(call.entry.nr);
        std::copy(std::begin(call.entry.args), std::end(call.entry.args), arguments.begin());
      }
      if (!started) {
        started = !entering && number == SYS_getppid;
        continue;
      }
      if (atStop({number, result.stops++, entering, arguments}) == AtStop::Kill) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        result.killed = true;
        break;
      }
    }
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (result.exitCode == kNotTraceable) result.traced = false;
  result.output = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  return result;
}

}  // namespace kolvare::testing
