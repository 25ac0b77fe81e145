// Hands on a picture's bytes as a line of a given speed brings them: the bytes due are handed on
// at most kPacingStep apart (sooner than the next byte at slow speeds would be pointless, later
// would let a second's count stray past 1% at 9600 bps), and between hand-outs the caller's clock
// sleeps, so waiting costs nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "art/line_pacer.h"
#include "platform/system/steady_time.h"

namespace kolvare {

inline constexpr nanoseconds kPacingStep = std::chrono::milliseconds(5);

// Given the count of bytes due so far (at most `total`); answers false to stop.
using PacedTake = std::function<bool(std::uint64_t bytesDue)>;

// Hands out bytes [0, total) at `speed`, from now; answers false when `take` stopped it.
bool FeedPaced(SteadyTime& time, LineSpeed speed, std::uint64_t total, const PacedTake& take);

}  // namespace kolvare
