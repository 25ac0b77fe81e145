// The record's Date: eight digits CCYYMMDD that name a day of the calendar, and the ISO text
// (1996-03-01) listings show it as. Eight bytes that are no such day are no date.
#pragma once

#include <optional>
#include <string>

#include "platform/dos/clock.h"
#include "sauce/sauce_record.h"

namespace kolvare {

std::optional<CalendarDate> DecodeDate(const Bytes<8>& date);
Bytes<8> EncodeDate(const CalendarDate& date);
bool IsCalendarDate(const CalendarDate& date);
// "1996-03-01".
std::string DateText(const CalendarDate& date);

}  // namespace kolvare
