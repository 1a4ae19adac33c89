/*
 * Steps the timer by hand with fixed amounts, so no real clock is involved, and checks its value,
 * whole-second reading and ended flag in both directions.
 */
#include "car/GameTimer.hpp"

#include <gtest/gtest.h>

TEST(GameTimerTest, CountDownEndsOneTickAfterReachingZero) {
  GameTimer t(TimerType::Minus);
  t.StartTimer(3);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    t.SetTimer(1.0f);
    seen.push_back(t.GetTime());
    EXPECT_FALSE(t.GetTimerState());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
  // The value is already 0, so this tick raises the ended flag and subtracts nothing.
  t.SetTimer(1.0f);
  EXPECT_TRUE(t.GetTimerState());
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.GetTime(), 0);
  t.SetTimer(1.0f);  // stopped: nothing moves
  EXPECT_FLOAT_EQ(t.Value(), 0.0f);
}

TEST(GameTimerTest, CountUpTruncatesAndStopKeepsTheValue) {
  GameTimer t(TimerType::Add);
  t.SetTimer(5.0f);  // not started
  EXPECT_EQ(t.GetTime(), 0);
  t.StartTimer(0);
  // Stops one step short of 10 s, so float rounding cannot tip the truncated reading.
  for (int i = 0; i < 999; ++i) t.SetTimer(0.01f);
  EXPECT_EQ(t.GetTime(), 9);  // 9.99 s
  t.StopTimer();
  t.SetTimer(1.0f);
  EXPECT_EQ(t.GetTime(), 9);
}

TEST(GameTimerTest, NegativeValuesTruncateTowardZero) {
  GameTimer t(TimerType::Minus);
  t.StartTimer(0);
  t.UpdateTimer(0.5f);
  EXPECT_FLOAT_EQ(t.Value(), -0.5f);
  // Rounding down would give -1.
  EXPECT_EQ(t.GetTime(), 0);
  // A count-down that overshoots 0 ends on the next tick, below 0.
  GameTimer d(TimerType::Minus);
  d.StartTimer(1);
  d.SetTimer(0.7f);
  d.SetTimer(0.7f);
  EXPECT_FALSE(d.GetTimerState());
  // 1 - 0.7 - 0.7 leaves -0.4, so this tick ends the count without subtracting again.
  d.SetTimer(0.7f);
  EXPECT_TRUE(d.GetTimerState());
  EXPECT_NEAR(d.Value(), -0.4f, 1e-5f);
}
