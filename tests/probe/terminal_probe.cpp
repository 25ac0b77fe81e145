// A small program on the real terminal backend, for the terminal tests: row 1 shows its process
// ID, then every key it reads is written as its BIOS key word in hex; Alt-X ends it with exit code
// 0 on a new line. With the argument "progress" it first counts on row 2 as long work does,
// calling ShowProgress after every step (500 steps of 2 ms, or as many as the second argument
// says); with "fail" the first key ends it with run-time error 101;
// with "flush" it waits until the terminal has sent 1,000 bytes, flushes the keyboard and shows
// "flushed" on row 2 before it reads keys; with "stall", after every key it shows what it has,
// then waits, looking at no key, until more bytes are waiting and 50 ms beyond (a busy program).
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/process_stopper.h"
#include "platform/dos/run_time_error.h"
#include "platform/terminal/terminal.h"

int main(int argc, char* argv[]) {
  using namespace kolvare;
  VideoMemory video;
  ProcessStopper stopper;
  Terminal terminal(video);
  if (const std::string problem = terminal.Open(stopper); !problem.empty()) {
    std::fprintf(stderr, "terminal_probe: %s\n", problem.c_str());
    return 1;
  }
  Console console(video, terminal, stopper);
  console.SetTextMode(3);
  console.CursorOn();
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "progress") {
    const int steps = argc > 2 ? std::stoi(argv[2]) : 500;
    for (int step = 1; step <= steps; ++step) {
      console.MoveCursor(1, 2);
      console.WriteText("count ");
      console.WriteNumber(step, 4);
      console.ShowProgress();
      usleep(2000);
    }
  }
  console.MoveCursor(1, 1);
  console.WriteText("probe " + std::to_string(getpid()) + " keys:");
  if (mode == "flush") {
    console.ShowProgress();  // the first call always paints
    int waiting = 0;
    while (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting < 1000) usleep(1000);
    console.FlushKeys();
    console.MoveCursor(1, 2);
    console.WriteText("flushed");
  }
  console.MoveCursor(1, 3);
  for (;;) {
    const KeyWord key = console.ReadRawKey();
    char text[8];
    std::snprintf(text, sizeof text, "%04X ", key);
    console.WriteText(text);
    if (mode == "fail") RuntimeError(stopper, kShortWrite, Where::current());
    if (key == key::kAltX) break;
    if (mode == "stall") {
      console.Present();
      int waiting = 0;
      while (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) usleep(1000);
      usleep(50'000);
    }
  }
  console.NewLine();
  stopper.RunUndos();
  return 0;
}
