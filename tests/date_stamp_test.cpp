// The date stamp: CCYYMMDD digits from the clock, month and day always two digits.
#include "platform/dos/date_stamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "tests/support/fixed_clock.h"

namespace kolvare::testing {
namespace {

TEST(MakeDateStamp, WritesEightDigitsFromTheClock) {
  const struct {
    CalendarDate date;
    std::string expected;
  } cases[] = {
      {{2026, 3, 5}, "20260305"},  {{1999, 12, 31}, "19991231"}, {{1980, 1, 1}, "19800101"},
      {{2107, 10, 9}, "21071009"}, {{2000, 2, 29}, "20000229"},
  };
  for (const auto& c : cases) {
    FixedClock clock;
    clock.date = c.date;
    std::array<std::uint8_t, 8> stamp;
    stamp.fill('?');
    MakeDateStamp(clock, stamp);
    EXPECT_EQ(std::string(stamp.begin(), stamp.end()), c.expected);
  }
}

}  // namespace
}  // namespace kolvare::testing
