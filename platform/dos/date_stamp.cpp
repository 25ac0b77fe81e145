// The date stamp always fills all eight bytes: four year digits, then two each for month and day.
#include "platform/dos/date_stamp.h"

#include <algorithm>
#include <cstdio>

namespace kolvare {

namespace {
// Decimal digits of `value`, zero-padded on the left to `width`.
void PutDigits(std::uint8_t* destination, int width, int value) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%0*d", width, value);
  std::copy_n(text, std::min(length, width), destination);
}
}  // namespace

void MakeDateStamp(const Clock& clock, std::array<std::uint8_t, 8>& destination) {
  const CalendarDate today = clock.TodayDate();
  PutDigits(&destination[0], 4, today.year);
  PutDigits(&destination[4], 2, today.month);
  PutDigits(&destination[6], 2, today.day);
}

}  // namespace kolvare
