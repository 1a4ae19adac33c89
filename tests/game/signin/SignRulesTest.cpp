/*
 * Runs the daily sign-in rules on fixed values, with no engine, clock or network involved. The
 * tests follow the data of one sign-in: the service's answer is read as milliseconds, turned into
 * local time, held against the device clock and the stored next sign-in, and then the gift count
 * moves on. Most tests are tables whose rows are traced by their input, so a failure names its
 * row. No test leaves state for another; only the reward test carries values from one step to the
 * next.
 */
#include "signin/SignRules.hpp"

#include <gtest/gtest.h>

using namespace signin;
using namespace std::chrono;

namespace {

// Builds a wall-clock time by adding the time of day to the date's midnight, so expected values
// are written in calendar terms and no time zone enters.
LocalTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return LocalTime(local_days(year(y) / month(mo) / day(d)).time_since_epoch()) + hours(h) + minutes(mi) +
         seconds(s) + milliseconds(ms);
}

TEST(SignRules, TimeAnswerIsTwoFramingCharactersThenMilliseconds) {
  struct Case {
    const char* body;
    std::optional<long long> ms;
  } cases[] = {
      {"a=1703345678901", 1703345678901LL},
      {"xx0", 0LL},
      {"a=1703345678901\r\n", 1703345678901LL},
      {"", std::nullopt},
      {"a=", std::nullopt},          // framing only
      {"a", std::nullopt},
      {"a=12x4", std::nullopt},
      {"a=-5", std::nullopt},
      {"a= 5", std::nullopt},
      {"<html>oops</html>", std::nullopt},
      {"a=99999999999999999999999", std::nullopt},  // does not fit
      {"a=253402300800000", std::nullopt},          // past year 9999
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Compares optionals, which keeps a valid zero apart from a refusal: "xx0" must give 0, while
    // "a=" must give no value.
    EXPECT_EQ(ReadTimeAnswer(c.body), c.ms);
  }
}

TEST(SignRules, NetworkMillisecondsBecomeLocalWallClock) {
  // 2023-12-23 15:34:38.901 UTC
  EXPECT_EQ(FromUnixMillis(1703345678901LL, 0), At(2023, 12, 23, 15, 34, 38, 901));
  // The offset is in seconds east of UTC: 15:34 plus 8 hours is 23:34 on the same day, while 9
  // hours carries into 00:34 on the 24th.
  EXPECT_EQ(FromUnixMillis(1703345678901LL, 8 * 3600), At(2023, 12, 23, 23, 34, 38, 901));
  EXPECT_EQ(FromUnixMillis(1703345678901LL, 9 * 3600), At(2023, 12, 24, 0, 34, 38, 901));
  EXPECT_EQ(FromUnixMillis(1703345678901LL, -5 * 3600), At(2023, 12, 23, 10, 34, 38, 901));
}

// The gap is cut to whole hours, then to what is left over full days, and its sign is dropped. So
// 119 minutes behind gives 1, and 1 day 23 h 59 min behind gives 23, not 24 or 47.
TEST(SignRules, HoursApartDropsWholeDaysAndSign) {
  const LocalTime net = At(2024, 3, 10, 12);
  struct Case {
    LocalTime device;
    int hours;
  } cases[] = {
      {net, 0},
      {net + minutes(59), 0},
      {net - minutes(119), 1},
      {net + hours(3), 3},
      {net - hours(3), 3},
      {net + days(2), 0},               // exactly two days ahead
      {net + days(2) + hours(1), 1},
      {net - days(1) - hours(23) - minutes(59), 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatTime(c.device));
    EXPECT_EQ(HoursApart(net, c.device), c.hours);
  }
}

TEST(SignRules, StoredTimeTextReadsBackExactly) {
  for (LocalTime t : {EarliestTime(), At(2024, 2, 29), At(2023, 12, 31, 23, 59, 59, 999), At(9999, 12, 31, 23, 59)}) {
    const std::string text = FormatTime(t);
    SCOPED_TRACE(text);
    // A failed parse gives an empty optional, which never equals a time, so this also fails when
    // the text is refused.
    EXPECT_EQ(ParseTime(text), t);
  }
  EXPECT_EQ(FormatTime(EarliestTime()), "0001-01-01 00:00:00.000");
  EXPECT_EQ(FormatTime(At(2024, 2, 29, 7, 5, 3, 42)), "2024-02-29 07:05:03.042");
  // Stored text is refused unless it has the exact shape and a real date: 2023 has no 29 February,
  // hour 24 and year 0 are out of range, and a missing millisecond part or a fourth digit in it
  // fails too.
  for (const char* bad : {"", "garbage", "2023-02-29 00:00:00.000", "2024-13-01 00:00:00.000",
                          "2024-01-01 24:00:00.000", "2024-01-01 00:60:00.000", "0000-01-01 00:00:00.000",
                          "2024-1-01 00:00:00.000", "2024-01-01T00:00:00.000", "2024-01-01 00:00:00",
                          "12/23/2023 3:34:38 PM", "2024-01-01 00:00:00.0001", "+024-01-01 00:00:00.000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseTime(bad));
  }
}

TEST(SignRules, NextSignInIsTheFollowingMidnight) {
  EXPECT_EQ(NextMidnight(At(2023, 12, 23, 15, 34)), At(2023, 12, 24));
  EXPECT_EQ(NextMidnight(At(2023, 12, 31, 23, 59, 59, 999)), At(2024, 1, 1));
  EXPECT_EQ(NextMidnight(At(2024, 2, 28, 0, 0)), At(2024, 2, 29));  // midnight itself is a new day
  EXPECT_EQ(NextMidnight(EarliestTime()), At(1, 1, 2));
}

TEST(SignRules, SignInIsDueOnNetworkTimeWithTheDeviceClockClose) {
  const LocalTime next = At(2024, 3, 11);  // signed in on the 10th
  struct Case {
    const char* what;
    LocalTime net, device, next;
    bool due;
  } cases[] = {
      {"first launch of an install", At(2024, 3, 10, 9), At(2024, 3, 10, 9), EarliestTime(), true},
      {"same day again", At(2024, 3, 10, 23, 59), At(2024, 3, 10, 23, 59), next, false},
      {"just after network midnight", At(2024, 3, 11, 0, 0, 1), At(2024, 3, 11, 0, 0, 1), next, true},
      {"at network midnight exactly", At(2024, 3, 11), At(2024, 3, 11), next, true},
      {"device clock 1 h 59 ahead", At(2024, 3, 11, 8), At(2024, 3, 11, 9, 59), next, true},
      {"device clock 3 h ahead", At(2024, 3, 11, 8), At(2024, 3, 11, 11), next, false},
      {"device 2 days ahead, not yet time", At(2024, 3, 10, 20), At(2024, 3, 12, 20), next, false},
      {"device 2 days ahead, time", At(2024, 3, 11, 20), At(2024, 3, 13, 20), next, true},
      {"device set back a day", At(2024, 3, 11, 8), At(2024, 3, 10, 8), next, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two conditions meet here: network time has reached `next`, and the clocks are close once
    // whole days are dropped. 1 h 59 counts as 1 hour and passes, 3 hours does not, and a device a
    // full day behind counts as 0.
    EXPECT_EQ(SignDue(c.net, c.device, c.next), c.due);
  }
}

// Slots repeat every five sign-ins, so 6, 11 and 16 land on slot 1 again. Those open a new week
// and give no reward, while slot 5 is not flagged as unrewarded although it carries 0 diamonds.
TEST(SignRules, OneWeekOfRewardsThenTheSixthSignInGap) {
  // sign-in n: slot and diamonds, or nothing at all
  struct Case {
    int n;
    bool noReward;
    int slot, diamonds, week;
  } cases[] = {
      {1, false, 1, 100, 1},  {2, false, 2, 500, 1},  {3, false, 3, 800, 1},  {4, false, 4, 1000, 1},
      {5, false, 5, 0, 1},    {6, true, 1, 0, 2},     {7, false, 2, 500, 2},  {10, false, 5, 0, 2},
      {11, true, 1, 0, 3},    {12, false, 2, 500, 3}, {16, true, 1, 0, 4},
  };
  int giftId = 0, week = 1;
  int at = 0;
  for (int n = 1; n <= 16; ++n) {
    SignStep s = AdvanceSign(giftId, week);
    // Fatal, because the later steps build on this count.
    ASSERT_EQ(s.giftId, n);
    giftId = s.giftId;
    week = s.week;
    // `at` only moves forward, so the rows must stay in ascending order of n. Sign-ins without a
    // row, such as 8 and 9, still advance the state.
    if (at < static_cast<int>(std::size(cases)) && cases[at].n == n) {
      const Case& c = cases[at++];
      SCOPED_TRACE(n);
      EXPECT_EQ(s.noReward, c.noReward);
      EXPECT_EQ(s.week, c.week);
      EXPECT_EQ(SlotOf(n), c.slot);
      // Sign-in 6 has slot 1, which is worth 100 at sign-in 1, so the amount is compared only
      // where a reward is given.
      if (!c.noReward) {
        EXPECT_EQ(DiamondsOf(SlotOf(n)), c.diamonds);
      }
    }
  }
  // Catches a row that was never reached, for example one out of order or beyond 16.
  EXPECT_EQ(at, static_cast<int>(std::size(cases)));
}

}  // namespace
