// Today's date in the 8-byte form of the trailer's Date field: CCYYMMDD as ASCII digits, with no
// separators. The date comes from the clock it is given, so tests can set the calendar.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dos/clock.h"

namespace kolvare {

void MakeDateStamp(const Clock& clock, std::array<std::uint8_t, 8>& destination);

}  // namespace kolvare
