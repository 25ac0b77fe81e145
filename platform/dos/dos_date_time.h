// A moment as DOS stamped a file: local time packed in 32 bits, the time (two-second steps) in the
// low word and the date in the high word, as archives of DOS days store it. DOS knew no moment
// before 1980 or after 2107: those are held at the nearest one it knew.
#pragma once

#include <cstdint>

namespace kolvare {

std::uint32_t DosDateTime(std::int64_t unixSeconds);

}  // namespace kolvare
