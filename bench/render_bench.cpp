// --render against `ansilove -o` on the same files in the same run: each file of the demo pack in
// turn, and a 1 MiB ANSI file (some 4,000 rows, an image of 640x63,648 pixels). Both write a PNG
// to a file; the figure is the ratio of the total times, goal at most half of ansilove's.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

namespace fs = std::filesystem;

void TimeRenders(benchmark::State& state, const std::vector<std::string>& names,
                 const std::string& here) {
  PairedTiming timing;
  int failures = 0;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          for (const std::string& name : names)
            failures += RunQuietly({KOLVARE_BINARY, "--render", name, "-o", name + ".k.png"}, here);
        },
        [] {},
        [&] {
          for (const std::string& name : names)
            failures += RunQuietly({"ansilove", "-q", "-o", name + ".a.png", name}, here);
        },
        [] {});
  }
  if (failures != 0) state.SkipWithError("a render failed");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {0.5, Bound::AtMost, "x ansilove -o"});
}

void BM_RenderDemoPack(benchmark::State& state) {
  if (!HaveAnsilove(state)) return;
  BenchDirectory directory;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KOLVARE_SOURCE_DIR "/examples/pack")) {
    fs::copy_file(entry.path(), directory.Path() / entry.path().filename());
    names.push_back(entry.path().filename().string());
  }
  TimeRenders(state, names, directory.Path().string());
}

void BM_Render1MiBAnsi(benchmark::State& state) {
  if (!HaveAnsilove(state)) return;
  BenchDirectory directory;
  AppendBytes(directory / "BIG.ANS", AnsiArt(kMiB));
  TimeRenders(state, {"BIG.ANS"}, directory.Path().string());
}

BENCHMARK(BM_RenderDemoPack)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render1MiBAnsi)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
