// Unlimited stands last in the table although its value is 0, so the table's order, not the
// values', says which speed is faster.
#include "art/line_speed.h"

#include <algorithm>
#include <charconv>

namespace kolvare {
namespace {

// The place of `speed` in the table: its own, or that of the first faster one listed.
std::size_t PlaceOf(LineSpeed speed) {
  if (speed == kUnlimited) return kLineSpeeds.size() - 1;
  std::size_t place = 0;
  while (place + 1 < kLineSpeeds.size() && kLineSpeeds[place] < speed) ++place;
  return place;
}

}  // namespace

LineSpeed FasterSpeed(LineSpeed speed) {
  const std::size_t place = PlaceOf(speed);
  if (speed != kUnlimited && kLineSpeeds[place] != speed) return kLineSpeeds[place];
  return kLineSpeeds[std::min(place + 1, kLineSpeeds.size() - 1)];
}

LineSpeed SlowerSpeed(LineSpeed speed) {
  const std::size_t place = PlaceOf(speed);
  return kLineSpeeds[place == 0 ? 0 : place - 1];
}

std::string SpeedText(LineSpeed speed) {
  return speed == kUnlimited ? "unlimited" : std::to_string(speed) + " bps";
}

std::optional<LineSpeed> ParseLineSpeed(std::string_view text) {
  if (text == "unlimited") return kUnlimited;
  LineSpeed speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc() || end != text.data() + text.size() || speed < 1 ||
      speed > kMostLineSpeed)
    return std::nullopt;
  return speed;
}

}  // namespace kolvare
