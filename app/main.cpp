// The program on a real terminal: the console, the services below it and the run-time stop wired
// together around Main. Every way out, this normal end included, hands the terminal back through
// the stopper's undos, so the drawing stays and the shell works afterwards; memory running out (or
// any other exception) is a run-time stop too, never an abort. A command for scripts is answered
// before any of that, and never touches the terminal.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/command_options.h"
#include "app/commands/script_command.h"
#include "app/main_program.h"
#include "platform/dos/dos_error.h"
#include "platform/system/file_size_limit.h"
#include "platform/terminal/terminal.h"

int main(int argc, char* argv[]) {
  using namespace kolvare;
  IgnoreFileSizeLimitSignal();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  SystemClock clock;
  if (const std::optional<int> status = RunScriptCommand(arguments, {std::cout, std::cerr}, clock))
    return *status;
  VideoMemory video;
  ProcessStopper stopper;
  Terminal terminal(video);  // outlives the stop below, whose undo paints through it
  if (const std::string problem = terminal.Open(stopper); !problem.empty()) {
    std::fprintf(stderr, "kolvare: %s\n", problem.c_str());
    return 1;
  }
  try {
    Console console(video, terminal, stopper);
    FileSystem files(stopper);
    Heap heap;
    CommandLine commandLine(BrowserArguments(arguments));
    Session session(console, files, heap, clock, commandLine);
    const int status = Main(session);
    stopper.RunUndos();
    return status;
  } catch (const std::bad_alloc&) {
    RuntimeError(stopper, kHeapOverflow, Where::current());
  } catch (const std::exception&) {
    RuntimeError(stopper, kGeneralFailure, Where::current());
  }
  return 0;
}
