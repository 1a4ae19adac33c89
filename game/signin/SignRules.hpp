#pragma once
// The daily sign-in's rules, apart from the screen: reading the time service's answer, the local
// date-time and its stored text, when a sign-in is due, and what each sign-in gives.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace signin {

// A wall-clock time in the device's time zone, to the millisecond. The default (year 1,
// 1 January, 00:00) is the earliest time, so a first sign-in is always due.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
LocalTime EarliestTime();

// The time service answers two characters of framing followed by the milliseconds since
// 1970-01-01 00:00 UTC. Anything else (too short, not a number, out of range) is no answer.
std::optional<long long> ReadTimeAnswer(std::string_view body);

// Milliseconds since the epoch (UTC) as a wall-clock time `utcOffsetSeconds` east of UTC.
LocalTime FromUnixMillis(long long unixMillis, long long utcOffsetSeconds);
// The device's offset from UTC at that moment, from its time zone settings.
long long DeviceUtcOffsetSeconds(long long unixMillis);
// The device's own clock, in its time zone.
LocalTime DeviceNow();

// The hours part of the difference between two times, whole days and sign dropped (0 to 23).
int HoursApart(LocalTime a, LocalTime b);

// Text form of a date-time, "YYYY-MM-DD HH:MM:SS.mmm", and its exact reading; text in any other
// shape, or naming a day or hour that does not exist, reads as nothing.
std::string FormatTime(LocalTime t);
std::optional<LocalTime> ParseTime(std::string_view text);

// The midnight that ends the day of `t`.
LocalTime NextMidnight(LocalTime t);

// A sign-in is due when the device clock is within an hour of the network time (whole days
// aside) and the network time has reached the stored next sign-in time.
bool SignDue(LocalTime network, LocalTime device, LocalTime nextSignTime);

// One sign-in: the counter advances; every sign-in after the fifth that starts a new round of
// five also raises the cycle counter and gives nothing (only one week of rewards is set up).
struct SignStep {
  int giftId = 0;  // the new count, "GiftID"
  int week = 1;    // the new cycle counter, "Week"
  bool noReward = false;
};
SignStep AdvanceSign(int giftId, int week);

// The day slot (1 to 5) of the n-th sign-in, and its diamonds (slot 5 gives the car instead).
int SlotOf(int signDay);
int DiamondsOf(int slot);

}  // namespace signin
