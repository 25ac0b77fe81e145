// A clock that shows whatever date the test sets, so dated records are predictable.
#pragma once

#include "platform/dos/clock.h"

namespace kolvare::testing {

class FixedClock : public Clock {
 public:
  CalendarDate TodayDate() const override { return date; }
  CalendarDate date{2026, 3, 5};
};

}  // namespace kolvare::testing
