// Browsing a directory far larger than the DOS entry pool held, in the real binary on a
// pseudo-terminal: 100,000 empty files with names as long as Linux allows (255 bytes), made in
// shuffled order. The time to the first screen is set against the same for 2,730 such files, in
// turns; the peak resident memory is taken after Down through the whole list to its last file.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/pty_program.h"

namespace kolvare::bench {
namespace {

constexpr int kManyFiles = 100000;
constexpr int kDosPoolFiles = 2730;
constexpr const char* kDown = "\x1b[B";
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kEsc = "\x1b";
constexpr auto kPatience = std::chrono::seconds(120);

std::string LongName(int number) {
  std::string name = std::to_string(100000 + number) + "-";
  name.resize(255 - 4, 'x');
  return name + ".ANS";
}

// What row 6 shows of the file: its first 12 characters.
std::string Shown(int number) {
  return LongName(number).substr(0, 12);
}

class LongNamedFiles {
 public:
  explicit LongNamedFiles(int count) {
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(count));
    for (const int number : numbers) AppendBytes(directory_ / LongName(number), "");
  }
  std::string Argument() const { return directory_.Path().string() + "/"; }

 private:
  BenchDirectory directory_;
};

// Made once for both benchmarks, removed when the run ends.
const LongNamedFiles& ManyFiles() {
  static const LongNamedFiles files(kManyFiles);
  return files;
}

void QuitOrFault(PtyProgram& program) {
  program.Send(kEsc);
  if (program.WaitForExit() != 0) throw std::runtime_error("the program did not end normally");
}

void BM_FirstScreenOf100000Files(benchmark::State& state) {
  const LongNamedFiles& many = ManyFiles();
  const LongNamedFiles few(kDosPoolFiles);
  std::unique_ptr<PtyProgram> program;
  bool shown = true;
  const auto start = [&](const LongNamedFiles& files) {
    return [&] {
      program = std::make_unique<PtyProgram>(KOLVARE_BINARY,
                                             std::vector<std::string>{files.Argument()}, ".");
      shown = shown && program->OutputUntilShows(Shown(0), kPatience);
    };
  };
  const auto quit = [&] {
    QuitOrFault(*program);
    program.reset();
  };
  PairedTiming timing;
  for (auto _ : state) timing.Turn(state, start(many), quit, start(few), quit);
  if (!shown) state.SkipWithError("the first file was not shown");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {40, Bound::AtMost, "x 2,730 files"});
}

// After the last Down, F1 marks the moment every Down has been acted on; the repaint that a
// SIGWINCH forces under the help box then shows row 6 whole.
void BM_PeakMemoryBrowsing100000Files(benchmark::State& state) {
  const LongNamedFiles& many = ManyFiles();
  double peakMiB = 0;
  for (auto _ : state) {
    PtyProgram program(KOLVARE_BINARY, {many.Argument()}, ".");
    std::string keys;
    for (int i = 1; i < kManyFiles; ++i) keys += kDown;
    const bool first = program.OutputUntilShows(Shown(0), kPatience);
    program.Send(keys + kF1);
    const bool help = program.OutputUntilShows("Alt-X/Esc", kPatience);
    program.Signal(SIGWINCH);
    const bool last = program.OutputUntilShows(Shown(kManyFiles - 1), kPatience);
    peakMiB = static_cast<double>(program.PeakResidentKiB()) / 1024;
    program.Send(" ");
    QuitOrFault(program);
    if (!first || !help || !last) {
      state.SkipWithError("the program did not reach the last file");
      return;
    }
  }
  ReportFigure(state, peakMiB, {64, Bound::AtMost, "MiB peak resident (VmHWM)"});
}

BENCHMARK(BM_FirstScreenOf100000Files)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryBrowsing100000Files)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
