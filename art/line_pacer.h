// How many bytes of a picture a line of a given speed has brought by a given time, counted from
// when it started, and when a given byte arrives. Every answer is worked out from the start, never
// summed from the answer before, so pacing never drifts: over any second the bytes due are within
// one byte of the line's rate.
//
//   LinePacer pacer(9600, time.Now());
//   while (fed < total) { Feed(pacer.BytesDue(time.Now()) - fed); time.SleepUntil(next frame); }
#pragma once

#include <cstdint>

#include "art/line_speed.h"
#include "platform/system/steady_time.h"

namespace kolvare {

class LinePacer {
 public:
  // The line starts at `start` with `startBytes` already brought (a playback resumed or sped up).
  LinePacer(LineSpeed speed, nanoseconds start, std::uint64_t startBytes = 0)
      : speed_(speed), start_(start), startBytes_(startBytes) {}

  LineSpeed Speed() const { return speed_; }
  // The bytes brought by `now` (UINT64_MAX on an unlimited line).
  std::uint64_t BytesDue(nanoseconds now) const;
  // When the line has brought `bytes` bytes: the start for those already brought by then.
  nanoseconds WhenDue(std::uint64_t bytes) const;

 private:
  LineSpeed speed_;
  nanoseconds start_;
  std::uint64_t startBytes_;
};

}  // namespace kolvare
