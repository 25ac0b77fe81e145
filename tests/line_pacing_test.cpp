// Pacing a picture at a line speed: bytes handed on at the line's rate over every second, the
// speeds stepped through in order, and the clock slept on between hand-outs.
#include <gtest/gtest.h>

#include <map>

#include "art/line_pacer.h"
#include "art/line_speed.h"
#include "art/paced_feed.h"
#include "tests/support/fake_steady_time.h"

namespace kolvare::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(LinePacing, EverySecondBringsTheLinesRateWithinOnePercent) {
  for (const LineSpeed speed : {9600u, 14400u, 38400u, 115200u}) {
    SCOPED_TRACE(speed);
    FakeSteadyTime time;
    const nanoseconds start = time.Now();
    std::map<nanoseconds, std::uint64_t> handedOn;         // by time: the bytes due then
    const std::uint64_t total = speed / kBitsPerByte * 6;  // six seconds' worth
    ASSERT_TRUE(FeedPaced(time, speed, total, [&](std::uint64_t due) {
      handedOn[time.Now() - start] = due;
      return true;
    }));
    EXPECT_EQ(handedOn.rbegin()->second, total);
    // No busy wait: one wake-up per pacing step at most.
    EXPECT_LE(time.sleeps, seconds(6) / kPacingStep + 2);
    const auto byTime = [&](nanoseconds when) {
      auto after = handedOn.upper_bound(when);
      return after == handedOn.begin() ? 0 : std::prev(after)->second;
    };
    const double rate = static_cast<double>(speed) / kBitsPerByte;
    for (nanoseconds from{0}; from + seconds(1) <= seconds(5); from += milliseconds(3)) {
      const double sent = static_cast<double>(byTime(from + seconds(1)) - byTime(from));
      EXPECT_NEAR(sent, rate, rate / 100) << "from " << from.count() << " ns";
    }
  }
}

TEST(LinePacing, ByteCountsAndTheirTimesAgree) {
  const LinePacer pacer(2400, nanoseconds(1000));
  EXPECT_EQ(pacer.BytesDue(nanoseconds(0)), 0u);
  EXPECT_EQ(pacer.BytesDue(nanoseconds(1000) + seconds(1)), 240u);
  EXPECT_EQ(pacer.BytesDue(nanoseconds(1000) + std::chrono::hours(24 * 365)), 240ull * 31'536'000);
  for (const std::uint64_t bytes : {1ull, 239ull, 240ull, 1'000'000ull}) {
    EXPECT_EQ(pacer.BytesDue(pacer.WhenDue(bytes)), bytes);
    EXPECT_EQ(pacer.BytesDue(pacer.WhenDue(bytes) - nanoseconds(1)), bytes - 1);
  }
  const LinePacer resumed(300, seconds(5), 1000);
  EXPECT_EQ(resumed.BytesDue(seconds(7)), 1060u);
  const LinePacer unlimited(kUnlimited, seconds(5));
  EXPECT_EQ(unlimited.BytesDue(seconds(5)), UINT64_MAX);
  EXPECT_EQ(unlimited.WhenDue(1'000'000), seconds(5));
}

TEST(LinePacing, SlowLinesWakeForEachByteAndStopWhenAsked) {
  FakeSteadyTime time;
  int takes = 0;
  EXPECT_FALSE(FeedPaced(time, 300, 100, [&](std::uint64_t due) {
    EXPECT_EQ(due, static_cast<std::uint64_t>(takes) + 1);  // a byte every 1/30 s, none early
    return ++takes < 10;
  }));
  EXPECT_EQ(takes, 10);
  EXPECT_LE(time.sleeps, 10);
}

TEST(LineSpeeds, StepThroughTheTableWithUnlimitedFastest) {
  const struct {
    LineSpeed speed, faster, slower;
  } cases[] = {
      {300, 1200, 300},
      {9600, 14400, 2400},
      {10000, 14400, 9600},
      {115200, kUnlimited, 57600},
      {kUnlimited, kUnlimited, 115200},
      {200000, kUnlimited, 115200},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(FasterSpeed(each.speed), each.faster) << each.speed;
    EXPECT_EQ(SlowerSpeed(each.speed), each.slower) << each.speed;
  }
  EXPECT_EQ(SpeedText(9600), "9600 bps");
  EXPECT_EQ(SpeedText(kUnlimited), "unlimited");
  EXPECT_EQ(ParseLineSpeed("2400"), 2400u);
  EXPECT_EQ(ParseLineSpeed("unlimited"), kUnlimited);
  for (const char* wrong : {"0", "-5", "96OO", "", "100000001"})
    EXPECT_FALSE(ParseLineSpeed(wrong)) << wrong;
}

}  // namespace
}  // namespace kolvare::testing
