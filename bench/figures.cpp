// The summary table: every benchmark that reported a figure gets one line with its goal, so a run
// answers "which goals are met" without reading the timing columns.
#include "bench/figures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kolvare::bench {
namespace {

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal, so a saved run reads as plain text.
  FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto figure = run.counters.find("figure");
      if (figure == run.counters.end() || run.error_occurred) continue;
      lines_.push_back({run.benchmark_name(), run.report_label, figure->second.value,
                        run.counters.at("goal").value, run.counters.at("under").value != 0,
                        run.counters.at("met").value != 0});
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-46s %10s  %-26s %s\n", "benchmark", "figure", "unit", "goal");
    for (const Line& line : lines_) {
      std::printf("%-46s %10.3f  %-26s %-2s %.3f  %s\n", line.name.c_str(), line.value,
                  line.unit.c_str(), line.under ? "<" : "<=", line.goal,
                  line.met ? "met" : "MISSED");
    }
  }

 private:
  struct Line {
    std::string name;
    std::string unit;
    double value;
    double goal;
    bool under;
    bool met;
  };
  std::vector<Line> lines_;
};

}  // namespace

void ReportFigure(benchmark::State& state, double figure, const Goal& goal) {
  const bool under = goal.bound == Bound::Under;
  state.counters["figure"] = figure;
  state.counters["goal"] = goal.limit;
  state.counters["under"] = under ? 1 : 0;
  state.counters["met"] = (under ? figure < goal.limit : figure <= goal.limit) ? 1 : 0;
  state.SetLabel(goal.unit);
}

bool HaveAnsilove(benchmark::State& state) {
  if (std::system("command -v ansilove >/dev/null 2>&1") == 0) return true;
  state.SkipWithError("ansilove is not installed (scripts/bench.sh installs it)");
  return false;
}

}  // namespace kolvare::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kolvare::bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
