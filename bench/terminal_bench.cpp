// The real binary on a pseudo-terminal: the bytes one Down key costs between two files with
// records against a full repaint of the 80x25 screen (a SIGWINCH makes the program forget what
// the terminal shows and send every cell), and the peak resident memory while browsing as many
// files as the DOS entry pool held. The program is started once per benchmark; times are not
// figures.
#include <signal.h>

#include <string>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/pty_program.h"

namespace kolvare::bench {
namespace {

constexpr const char* kDown = "\x1b[B";
constexpr const char* kEsc = "\x1b";
constexpr int kFiles = 2730;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Art with a record of its own Title, Author, Group and two comment lines.
void WriteArtWithRecord(const std::string& path, const std::string& title,
                        const std::string& author, const std::string& group,
                        const std::string& comment) {
  std::string trailer = TrailerBytes(2);
  trailer.replace(5, 64, Padded(comment + ", line 1", 64));
  trailer.replace(69, 64, Padded(comment + ", line 2", 64));
  trailer.replace(133 + 7, 75, Padded(title, 35) + Padded(author, 20) + Padded(group, 20));
  AppendBytes(path, std::string(2000, '\xDB') + "\x1A" + trailer);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void BM_DownKeyBytes(benchmark::State& state) {
  BenchDirectory directory;
  WriteArtWithRecord(directory / "DAWN.ANS", "Dawn over the harbour", "Ada", "Mistral",
                     "Drawn for the spring pack");
  WriteArtWithRecord(directory / "DUSK.ANS", "Dusk", "Zed", "Blocktronics", "Fixed the shading");
  std::size_t downBytes = 0;
  std::size_t repaintBytes = 0;
  for (auto _ : state) {
    PtyProgram program(KOLVARE_BINARY, {}, directory.Path().string());
    program.OutputUntilQuiet();
    program.Send(kDown);
    const std::string down = program.OutputUntilQuiet();
    program.Signal(SIGWINCH);
    const std::string repaint = program.OutputUntilQuiet();
    program.Send(kEsc);
    if (program.WaitForExit() != 0 || !Contains(down, "Zed") || !Contains(repaint, "DUSK.ANS")) {
      state.SkipWithError("the program did not show the second file");
      return;
    }
    downBytes = down.size();
    repaintBytes = repaint.size();
  }
  state.counters["down_bytes"] = static_cast<double>(downBytes);
  state.counters["repaint_bytes"] = static_cast<double>(repaintBytes);
  ReportFigure(state, static_cast<double>(downBytes) / static_cast<double>(repaintBytes),
               {0.1, Bound::Under, "x full repaint"});
}

void BM_PeakResidentMemory(benchmark::State& state) {
  BenchDirectory directory;
  for (int i = 0; i < kFiles; ++i) {
    const std::string number = std::to_string(10000 + i);
    WriteArtWithRecord(directory / ("ART" + number + ".ANS"), "Piece " + number, "Artist", "Group",
                       "Comment for " + number);
  }
  double peakMiB = 0;
  for (auto _ : state) {
    PtyProgram program(KOLVARE_BINARY, {directory.Path().string() + "/"}, ".");
    program.OutputUntilQuiet();
    std::string downs;
    for (int i = 1; i < kFiles; ++i) downs += kDown;
    program.Send(downs);
    program.OutputUntilQuiet();
    program.Signal(SIGWINCH);
    const std::string last = program.OutputUntilQuiet();
    peakMiB = static_cast<double>(program.PeakResidentKiB()) / 1024;
    program.Send(kEsc);
    if (program.WaitForExit() != 0 || !Contains(last, "ART12729.ANS")) {
      state.SkipWithError("the program did not reach the last file");
      return;
    }
  }
  ReportFigure(state, peakMiB, {8, Bound::Under, "MiB peak resident (VmHWM)"});
}

BENCHMARK(BM_DownKeyBytes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
