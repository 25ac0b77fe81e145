// The figures the benchmarks exist for: each one is a number set against a goal, reported as
// counters ("figure", "goal", "met") on its benchmark and gathered into one table at the end of
// the run. A figure is a ratio to a baseline measured in the same run, or a plain amount.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace kolvare::bench {

enum class Bound { AtMost, Under };

struct Goal {
  double limit;
  Bound bound;
  std::string unit;  // what the figure counts, shown as the benchmark's label
};

void ReportFigure(benchmark::State& state, double figure, const Goal& goal);
// Whether ansilove, the baseline of the rendering figures, is installed; when not, the benchmark
// is skipped with the reason.
bool HaveAnsilove(benchmark::State& state);

}  // namespace kolvare::bench
