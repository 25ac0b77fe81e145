// Moments packed as DOS stamps files, in the machine's local time (UTC here): two-second steps,
// and moments DOS never knew held at 1980's first and 2107's last.
#include "platform/dos/dos_date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kolvare {
namespace {

constexpr std::uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day) << 16 |
         static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
}

TEST(DosDateTimeTest, PacksLocalTimeAndHoldsWhatDosNeverKnew) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    std::int64_t unixSeconds;
    std::uint32_t packed;
  };
  const Case cases[] = {
      {840292221, Packed(1996, 8, 17, 14, 30, 20)},    // an odd second falls to the even one
      {315532800, Packed(1980, 1, 1, 0, 0, 0)},        // the first moment DOS knew
      {0, Packed(1980, 1, 1, 0, 0, 0)},                // 1970
      {-86400, Packed(1980, 1, 1, 0, 0, 0)},           // before 1970
      {4354819198, Packed(2107, 12, 31, 23, 59, 58)},  // the last
      {7258118400, Packed(2107, 12, 31, 23, 59, 58)},  // 2200
  };
  for (const Case& test : cases)
    EXPECT_EQ(DosDateTime(test.unixSeconds), test.packed) << test.unixSeconds;
}

}  // namespace
}  // namespace kolvare
