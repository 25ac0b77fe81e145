// Each wake-up is worked out from the pacer, never from the last sleep, so a late wake-up (a
// loaded machine) catches up at once instead of slowing the line down.
#include "art/paced_feed.h"

#include <algorithm>

namespace kolvare {

bool FeedPaced(SteadyTime& time, LineSpeed speed, std::uint64_t total, const PacedTake& take) {
  const LinePacer pacer(speed, time.Now());
  std::uint64_t given = 0;
  while (given < total) {
    const nanoseconds now = time.Now();
    const std::uint64_t due = std::min(pacer.BytesDue(now), total);
    if (due > given) {
      if (!take(due)) return false;
      given = due;
    }
    if (given < total) time.SleepUntil(std::max(pacer.WhenDue(given + 1), now + kPacingStep));
  }
  return true;
}

}  // namespace kolvare
