// The Date against days written out here: eight digits of a day that exists, and back.
#include "sauce/record_date.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kolvare {
namespace {

TEST(RecordDateTest, DateIsACalendarDateOnlyWhenItNamesADay) {
  struct Case {
    const char* bytes;
    std::optional<CalendarDate> expected;
    const char* shown = "";  // as the listings show a date
  };
  const Case cases[] = {
      {"19960301", CalendarDate{1996, 3, 1}, "1996-03-01"},
      {"20000229", CalendarDate{2000, 2, 29}, "2000-02-29"},
      {"00050709", CalendarDate{5, 7, 9}, "0005-07-09"},
      {"19000229", std::nullopt},
      {"19961301", std::nullopt},
      {"19960431", std::nullopt},
      {"19960300", std::nullopt},
      {"1996-3-1", std::nullopt},
      {"        ", std::nullopt},
  };
  for (const Case& one : cases) {
    Bytes<8> date;
    std::copy_n(one.bytes, 8, date.begin());
    const std::optional<CalendarDate> got = DecodeDate(date);
    ASSERT_EQ(got.has_value(), one.expected.has_value()) << one.bytes;
    if (!got) continue;
    EXPECT_EQ(got->year, one.expected->year);
    EXPECT_EQ(got->month, one.expected->month);
    EXPECT_EQ(got->day, one.expected->day);
    EXPECT_EQ(EncodeDate(*got), date);
    EXPECT_EQ(DateText(*got), one.shown);
  }
}

}  // namespace
}  // namespace kolvare
