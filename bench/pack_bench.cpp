// F4's list of a pack against the browser's own first screen, in the real binary on a
// pseudo-terminal and in the same process run: the time from start to the browser's first screen,
// then from F4 to the list's first screen, for 2,730 and 100,000 files with records. And one
// filter keystroke over 100,000 entries whose fields are all read, in-process.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/pack_list.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/pty_program.h"

namespace kolvare::bench {
namespace {

constexpr const char* kF4 = "\x1bOS";
constexpr const char* kEsc = "\x1b";
constexpr auto kPatience = std::chrono::seconds(120);

std::string Name(int number) {
  return "piece-" + std::to_string(1000000 + number) + ".ANS";
}

class TaggedPack {
 public:
  explicit TaggedPack(int count) : count_(count) {
    const std::string trailer = TrailerBytes(2);
    for (int number = 0; number < count; ++number)
      AppendBytes(directory_ / Name(number), "art\x1a" + trailer);
  }
  std::string Argument() const { return directory_.Path().string() + "/"; }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (int number = 0; number < count_; ++number) paths.push_back(directory_ / Name(number));
    return paths;
  }

 private:
  BenchDirectory directory_;
  int count_;
};

const TaggedPack& Pack(int count) {
  static const TaggedPack few(2730);
  static const TaggedPack many(100000);
  return count == 2730 ? few : many;
}

void BM_PackListFirstScreen(benchmark::State& state) {
  const TaggedPack& pack = Pack(static_cast<int>(state.range(0)));
  double browserSeconds = 0;
  double listSeconds = 0;
  for (auto _ : state) {
    std::unique_ptr<PtyProgram> program;
    bool shown = false;
    browserSeconds += SecondsFor([&] {
      program = std::make_unique<PtyProgram>(KOLVARE_BINARY,
                                             std::vector<std::string>{pack.Argument()}, ".");
      shown = program->OutputUntilShows("...Sauce", kPatience);
    });
    const double list = SecondsFor([&] {
      program->Send(kF4);
      shown = shown && program->OutputUntilShows("filter", kPatience);
    });
    listSeconds += list;
    state.SetIterationTime(list);
    program->Send(kEsc);
    program->OutputUntilShows("...Sauce", kPatience);
    program->Send(kEsc);
    if (program->WaitForExit() != 0 || !shown) {
      state.SkipWithError("the list was not shown");
      return;
    }
  }
  state.counters["browser_ms"] = browserSeconds * 1000 / static_cast<double>(state.iterations());
  ReportFigure(state, listSeconds / browserSeconds,
               {2, Bound::AtMost, "x the browser's first screen"});
}

void BM_FilterKeystrokeOver100000Entries(benchmark::State& state) {
  const TaggedPack& pack = Pack(100000);
  std::vector<std::string> paths = pack.Paths();
  std::vector<std::string> names;
  for (int number = 0; number < 100000; ++number) names.push_back(Name(number));
  PackLoader loader(std::move(paths), 0, 8);
  loader.WaitUntilComplete();
  PackList list(std::move(names), loader, 0);
  double slowest = 0;
  for (auto _ : state) {
    // The widest search: a first character typed over every row, which no row holds.
    const double seconds = SecondsFor([&] { list.TypeIntoFilter("#"); });
    state.SetIterationTime(seconds);
    slowest = std::max(slowest, seconds);
    list.ClearFilter();
    if (list.ShownCount() != 100000) throw std::runtime_error("the filter kept rows it should not");
  }
  ReportFigure(state, slowest * 1000, {50, Bound::AtMost, "ms the slowest keystroke"});
}

BENCHMARK(BM_PackListFirstScreen)
    ->Arg(2730)
    ->Arg(100000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystrokeOver100000Entries)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
