#include "platform/dos/dos_date_time.h"

#include <time.h>

namespace kolvare {

std::uint32_t DosDateTime(std::int64_t unixSeconds) {
  const auto moment = static_cast<time_t>(unixSeconds);
  tm local{};
  if (localtime_r(&moment, &local) == nullptr) return 0;
  const int year = local.tm_year + 1900;
  if (year < 1980) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  if (year > 2107) return (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
  const auto date =
      static_cast<std::uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  const auto time =
      static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | time;
}

}  // namespace kolvare
