// A monotonic clock that moves only when slept on, so pacing is measured without waiting, and a
// loop that never sleeps shows up as one that never gets anywhere.
#pragma once

#include <vector>

#include "platform/system/steady_time.h"

namespace kolvare::testing {

class FakeSteadyTime final : public SteadyTime {
 public:
  nanoseconds Now() const override { return now; }
  void SleepUntil(nanoseconds when) override {
    ++sleeps;
    if (when > now) now = when;
  }
  nanoseconds now{std::chrono::hours(1)};
  long sleeps = 0;
};

}  // namespace kolvare::testing
