// The line speeds a picture plays at: a modem's, from 300 to 115200 bits a second, each byte ten
// bits on the line (start, eight data, stop), or unlimited. One table for the viewer's keys and
// the commands' --baud.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvare {

// Bits a second; kUnlimited draws everything at once.
using LineSpeed = std::uint32_t;
inline constexpr LineSpeed kUnlimited = 0;
inline constexpr int kBitsPerByte = 10;
inline constexpr LineSpeed kDefaultLineSpeed = 9600;
inline constexpr std::array<LineSpeed, 11> kLineSpeeds{
    300, 1200, 2400, 9600, 14400, 19200, 28800, 38400, 57600, 115200, kUnlimited};
// The fastest a --baud may ask: beyond it a byte is due every few nanoseconds, unlimited in effect.
inline constexpr LineSpeed kMostLineSpeed = 100'000'000;

// The next speed of the table up or down from `speed` (the nearest when it is not one of them);
// unlimited is the fastest, and each end stays where it is.
LineSpeed FasterSpeed(LineSpeed speed);
LineSpeed SlowerSpeed(LineSpeed speed);
// "9600 bps", "unlimited".
std::string SpeedText(LineSpeed speed);
// A --baud value: a whole number of bits a second from 1 to kMostLineSpeed, or "unlimited".
std::optional<LineSpeed> ParseLineSpeed(std::string_view text);

}  // namespace kolvare
