// The products are taken in 128 bits: a day's nanoseconds times a fast line's bits overflow 64.
#include "art/line_pacer.h"

#include <cstdint>

namespace kolvare {
namespace {

using Wide = unsigned __int128;
constexpr Wide kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::uint64_t LinePacer::BytesDue(nanoseconds now) const {
  if (speed_ == kUnlimited) return UINT64_MAX;
  if (now <= start_) return startBytes_;
  const auto elapsed = static_cast<Wide>((now - start_).count());
  return startBytes_ +
         static_cast<std::uint64_t>(elapsed * speed_ / (kNanosecondsPerSecond * kBitsPerByte));
}

nanoseconds LinePacer::WhenDue(std::uint64_t bytes) const {
  if (speed_ == kUnlimited || bytes <= startBytes_) return start_;
  const Wide bits = static_cast<Wide>(bytes - startBytes_) * kBitsPerByte;
  // Rounded up: at that nanosecond BytesDue has reached `bytes`.
  const Wide wait = (bits * kNanosecondsPerSecond + speed_ - 1) / speed_;
  return start_ + nanoseconds(static_cast<std::int64_t>(wait));
}

}  // namespace kolvare
