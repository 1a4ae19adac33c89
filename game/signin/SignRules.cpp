/*
 * Turns the time service's answer and the device clock into local times, compares them, and works
 * out what a sign-in gives. An answer goes through ReadTimeAnswer, and its milliseconds with an
 * offset through FromUnixMillis; SignDue then weighs the result against the device time and the
 * next sign-in time. FormatTime and ParseTime turn such times to text and back. Nothing here keeps
 * state between calls.
 */
#include "signin/SignRules.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace signin {
using namespace std::chrono;

namespace {
// Past this, milliseconds since 1970 no longer make a calendar date (year 9999).
constexpr long long kMaxUnixMillis = 253402300799999LL;

// The digit check comes first because from_chars would take a minus sign; a number too large for
// int fails through ec.
bool ReadInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

LocalTime EarliestTime() { return LocalTime(local_days(year(1) / January / 1).time_since_epoch()); }

std::optional<long long> ReadTimeAnswer(std::string_view body) {
  // Two framing characters, whose values are not checked, and at least one digit: "ab1000" gives
  // 1000.
  if (body.size() < 3) return std::nullopt;
  std::string_view digits = body.substr(2);
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r' || digits.back() == ' '))
    digits.remove_suffix(1);  // a line ending after the number is still the number
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  long long ms = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  if (ec != std::errc() || p != digits.data() + digits.size() || ms > kMaxUnixMillis) return std::nullopt;
  return ms;
}

LocalTime FromUnixMillis(long long unixMillis, long long utcOffsetSeconds) {
  return LocalTime(milliseconds(unixMillis) + seconds(utcOffsetSeconds));
}

long long DeviceUtcOffsetSeconds(long long unixMillis) {
  const std::time_t at = static_cast<std::time_t>(unixMillis / 1000);
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return local.tm_gmtoff;
}

LocalTime DeviceNow() {
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return FromUnixMillis(ms, DeviceUtcOffsetSeconds(ms));
}

int HoursApart(LocalTime a, LocalTime b) {
  const milliseconds d = a > b ? a - b : b - a;
  // Minutes are cut off, then whole days: 25 h 59 min gives 25, then 1.
  return static_cast<int>(duration_cast<hours>(d).count() % 24);
}

std::string FormatTime(LocalTime t) {
  // floor rounds down before 1970 too, so the time of day is never negative, even for
  // EarliestTime.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> hms{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d.%03d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()), static_cast<int>(hms.subseconds().count()));
  return buf;
}

std::optional<LocalTime> ParseTime(std::string_view s) {
  // YYYY-MM-DD HH:MM:SS.mmm, every field with its fixed width.
  if (s.size() != 23 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != '.')
    return std::nullopt;
  int y, mo, d, h, mi, se, ms;
  if (!ReadInt(s.substr(0, 4), y) || !ReadInt(s.substr(5, 2), mo) || !ReadInt(s.substr(8, 2), d) ||
      !ReadInt(s.substr(11, 2), h) || !ReadInt(s.substr(14, 2), mi) || !ReadInt(s.substr(17, 2), se) ||
      !ReadInt(s.substr(20, 3), ms))
    return std::nullopt;
  const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() turns away days such as 2023-02-30 and has to pass before the conversion to local_days.
  if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
  return LocalTime(local_days(ymd).time_since_epoch()) + hours(h) + minutes(mi) + seconds(se) + milliseconds(ms);
}

LocalTime NextMidnight(LocalTime t) { return LocalTime(floor<days>(t).time_since_epoch() + days(1)); }

bool SignDue(LocalTime network, LocalTime device, LocalTime nextSignTime) {
  // The hours are cut off, so a gap of 1 h 59 min still passes.
  return HoursApart(network, device) <= 1 && network >= nextSignTime;
}

SignStep AdvanceSign(int giftId, int week) {
  SignStep s;
  s.giftId = giftId + 1;
  s.week = week;
  // From 5 the count goes to 6, which raises week 1 to 2 and sets noReward; from 6 it goes to 7
  // and does neither. The very first sign-in is left out.
  if (s.giftId % 5 == 1 && s.giftId != 1) {
    s.week = week + 1;
    s.noReward = s.week > 1;
  }
  return s;
}

int SlotOf(int signDay) {
  // The second modulo brings negatives into range: -1 gives 4. Both 0 and 10 land on slot 5, and 7
  // on slot 2.
  const int s = ((signDay % 5) + 5) % 5;
  return s == 0 ? 5 : s;
}

int DiamondsOf(int slot) {
  switch (slot) {
    case 1: return 100;
    case 2: return 500;
    case 3: return 800;
    case 4: return 1000;
    default: return 0;
  }
}

}  // namespace signin
