// The board's clocks between two readings of the server: only the side to
// move's runs, never below 0, and their text rounds up.
#include <gtest/gtest.h>

#include "online/game_clock.h"

namespace quorvine::testing {
namespace {

TEST(GameClock, OnlyTheRunningClockCountsDownFromItsReading) {
  TGameClock clock;
  EXPECT_FALSE(clock.Shown());
  clock.Set({{300, 3}, 120000, 90000, false, true, std::nullopt}, 5000);
  EXPECT_EQ(clock.LeftMs(true, 65000), 120000);
  EXPECT_EQ(clock.LeftMs(false, 65000), 30000);
  EXPECT_TRUE(clock.Runs(false));
  EXPECT_FALSE(clock.RunOut(94999));
  EXPECT_TRUE(clock.RunOut(95000));
  EXPECT_EQ(clock.LeftMs(false, 200000), 0);
  // A decided game's clocks stand still.
  clock.Set({{300, 3}, 120000, 0, false, false, false}, 5000);
  EXPECT_EQ(clock.LeftMs(true, 99000), 120000);
  EXPECT_FALSE(clock.RunOut(99000));
  EXPECT_EQ(clock.WhiteOutOfTime(), false);
  clock.SetNone();
  EXPECT_TRUE(clock.KnownWithout());
  EXPECT_FALSE(clock.Shown());
}

TEST(GameClock, TextRoundsUpToTheSecond) {
  const std::pair<std::int64_t, const char*> texts[] = {
      {0, "0:00"}, {1, "0:01"}, {1000, "0:01"}, {59001, "1:00"}, {303000, "5:03"}, {3600000, "1:00:00"}, {-5, "0:00"}};
  for (const auto& [ms, text] : texts) EXPECT_EQ(TGameClock::Text(ms), text) << ms;
}

}  // namespace
}  // namespace quorvine::testing
