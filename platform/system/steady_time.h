// Time that only goes forward, for pacing a picture at a line speed: a change of the wall clock
// (a new date, a time server's step) never rushes playback or stalls it. Behind an interface so
// tests drive pacing with a clock of their own.
#pragma once

#include <chrono>

namespace kolvare {

using std::chrono::nanoseconds;

class SteadyTime {
 public:
  virtual ~SteadyTime() = default;
  virtual nanoseconds Now() const = 0;
  // Sleeps in the kernel until `when` has come; a signal may end the sleep early.
  virtual void SleepUntil(nanoseconds when) = 0;
};

// The machine's monotonic clock.
class MachineSteadyTime final : public SteadyTime {
 public:
  nanoseconds Now() const override;
  void SleepUntil(nanoseconds when) override;
};

}  // namespace kolvare
