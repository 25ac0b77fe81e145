// Times an operation against its baseline inside one benchmark: both run in every iteration, in
// turns (which goes first alternates), so drifts of the disk or the caches reach both alike. The
// operation's time is the iteration time; the figure is the ratio of the two totals.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace kolvare::bench {

template <typename Work>
double SecondsFor(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  std::forward<Work>(work)();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PairedTiming {
 public:
  // Runs one turn of each; the untimed `afterOperation` and `afterBaseline` put things back.
  template <typename Operation, typename AfterOperation, typename Baseline, typename AfterBaseline>
  void Turn(benchmark::State& state, Operation&& operation, AfterOperation&& afterOperation,
            Baseline&& baseline, AfterBaseline&& afterBaseline) {
    double operationSeconds = 0;
    const auto runOperation = [&] {
      operationSeconds = SecondsFor(operation);
      afterOperation();
    };
    const auto runBaseline = [&] {
      baselineSeconds_ += SecondsFor(baseline);
      afterBaseline();
    };
    if (turns_++ % 2 == 0) {
      runOperation();
      runBaseline();
    } else {
      runBaseline();
      runOperation();
    }
    operationSeconds_ += operationSeconds;
    state.SetIterationTime(operationSeconds);
  }

  double Ratio() const { return operationSeconds_ / baselineSeconds_; }
  // Adds the baseline's time per turn, in milliseconds, beside the operation's own column.
  void ReportBaseline(benchmark::State& state) const {
    state.counters["baseline_ms"] = baselineSeconds_ * 1000 / static_cast<double>(turns_);
  }

 private:
  double operationSeconds_ = 0;
  double baselineSeconds_ = 0;
  long turns_ = 0;
};

}  // namespace kolvare::bench
