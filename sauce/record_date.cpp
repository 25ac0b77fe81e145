#include "sauce/record_date.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace kolvare {
namespace {

bool IsDigits(std::span<const std::uint8_t> bytes) {
  return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte >= '0' && byte <= '9'; });
}

int Number(std::span<const std::uint8_t> digits) {
  int value = 0;
  for (const std::uint8_t digit : digits) value = value * 10 + (digit - '0');
  return value;
}

}  // namespace

bool IsCalendarDate(const CalendarDate& date) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.year < 0 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day >= 1 && date.day <= days;
}

std::optional<CalendarDate> DecodeDate(const Bytes<8>& date) {
  if (!IsDigits(date)) return std::nullopt;
  const std::span<const std::uint8_t> digits(date);
  const CalendarDate decoded{Number(digits.first(4)), Number(digits.subspan(4, 2)),
                             Number(digits.subspan(6, 2))};
  if (!IsCalendarDate(decoded)) return std::nullopt;
  return decoded;
}

Bytes<8> EncodeDate(const CalendarDate& date) {
  Bytes<8> field{};
  int values[] = {date.year / 100, date.year % 100, date.month, date.day};
  for (std::size_t pair = 0; pair < 4; ++pair) {
    field[2 * pair] = static_cast<std::uint8_t>('0' + values[pair] / 10);
    field[2 * pair + 1] = static_cast<std::uint8_t>('0' + values[pair] % 10);
  }
  return field;
}

std::string DateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace kolvare
