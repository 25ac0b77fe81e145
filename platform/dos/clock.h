// The DOS date, behind an interface so tests can set the calendar.
#pragma once

namespace kolvare {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate TodayDate() const = 0;
};

// The local date of the machine.
class SystemClock : public Clock {
 public:
  CalendarDate TodayDate() const override;
};

}  // namespace kolvare
