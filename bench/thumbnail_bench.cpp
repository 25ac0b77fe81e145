// Thumbnails against what they replace, on 200 pieces made from the demo pack's ANSI files: F4's
// thumbnail view (F4, then V, to the last tile of its first page, on a pseudo-terminal of 80x25
// cells of 8x16 pixels answered as an xterm that draws sixel) against F4's text list (F4 to its
// first screen) in the same program; and `--render --thumbnail 160` of every piece against
// `ansilove -o` rendering each at full size.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/pty_program.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPieces = 200;
constexpr int kTilesOnFirstPage = 12;  // 4 across, 3 down at 80x25 cells of 8x16
constexpr const char* kF4 = "\x1bOS";
constexpr const char* kEsc = "\x1b";
constexpr const char* kSixelAnswers = "\x1b[?1;0;256S\x1b[?62;4;22c";
constexpr const char* kImageEnd = "\x1b\\";
constexpr auto kPatience = std::chrono::seconds(60);

class Pieces {
 public:
  Pieces() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(KOLVARE_SOURCE_DIR "/examples/pack"))
      if (entry.path().extension() == ".ANS") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (int number = 0; number < kPieces; ++number) {
      const std::string name = "piece-" + std::to_string(1000 + number) + ".ANS";
      fs::copy_file(sources[static_cast<std::size_t>(number) % sources.size()], directory_ / name);
      names_.push_back(name);
    }
  }
  std::string Path() const { return directory_.Path().string(); }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  BenchDirectory directory_;
  std::vector<std::string> names_;
};

void LeaveToTheBrowser(PtyProgram& program) {
  program.Send(kEsc);
  program.OutputUntilQuiet(std::chrono::milliseconds(100));
}

void BM_ThumbnailGridFirstScreen(benchmark::State& state) {
  const Pieces pieces;
  PtyProgram program(KOLVARE_BINARY, {pieces.Path() + "/"}, ".", PtyProgram::Pixels::Said);
  try {
    // The terminal is asked once, when F4 first opens, so that its key row can name V.
    program.OutputUntilQuiet();
    program.Send(kF4);
    program.OutputUntil("\x1b[c");
    program.Send(kSixelAnswers);
    program.OutputUntil("filter");
    program.Send("v");
    for (int tile = 0; tile < kTilesOnFirstPage; ++tile) program.OutputUntil(kImageEnd);
    LeaveToTheBrowser(program);
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());  // no tiles: the console fonts are missing
    return;
  }
  PairedTiming timing;
  std::size_t gridBytes = 0;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          program.Send(kF4);
          program.OutputUntil("filter");
          program.Send("v");
          gridBytes = 0;
          for (int tile = 0; tile < kTilesOnFirstPage; ++tile)
            gridBytes += program.OutputUntil(kImageEnd).size();
        },
        [&] { LeaveToTheBrowser(program); },
        [&] {
          program.Send(kF4);
          program.OutputUntilShows("filter", kPatience);
        },
        [&] { LeaveToTheBrowser(program); });
  }
  state.counters["bytes_per_grid_screen"] = static_cast<double>(gridBytes);
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {10, Bound::AtMost, "x F4's text first screen"});
}

void BM_Thumbnails160Of200Pieces(benchmark::State& state) {
  if (!HaveAnsilove(state)) return;
  const Pieces pieces;
  PairedTiming timing;
  int failures = 0;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          for (const std::string& name : pieces.Names())
            failures += RunQuietly(
                {KOLVARE_BINARY, "--render", name, "--thumbnail", "160", "-o", name + ".t.png"},
                pieces.Path());
        },
        [] {},
        [&] {
          for (const std::string& name : pieces.Names())
            failures += RunQuietly({"ansilove", "-q", "-o", name + ".a.png", name}, pieces.Path());
        },
        [] {});
  }
  if (failures != 0) state.SkipWithError("a render failed");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {0.3, Bound::AtMost, "x ansilove -o at full size"});
}

BENCHMARK(BM_ThumbnailGridFirstScreen)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnails160Of200Pieces)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
