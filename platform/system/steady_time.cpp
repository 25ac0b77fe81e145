// CLOCK_MONOTONIC both ways, and an absolute sleep, so a sleep cut short by a signal and begun
// again still ends when it should.
#include "platform/system/steady_time.h"

#include <time.h>

namespace kolvare {

nanoseconds MachineSteadyTime::Now() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

void MachineSteadyTime::SleepUntil(nanoseconds when) {
  if (when <= Now()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when);
  const timespec until{static_cast<time_t>(seconds.count()),
                       static_cast<long>((when - seconds).count())};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace kolvare
