/*
 * Turns UTC instants into local calendar dates and adds up diary entries by local day. An instant
 * is shifted by the zone offset in force at that moment, then split into a day number and a time
 * of day. SummarizeDays lays out its window of consecutive days first; each entry then finds its
 * slot by its distance from the first day.
 */
#include "platform/services/diary_summary.h"

#include <cmath>

#include "platform/time/time.h"

namespace lull {

namespace {

// Rounds down where plain division rounds toward zero: FloorDiv(-1, 86400) is -1, so an instant
// just before 1970 falls on day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The proleptic Gregorian date of a day count (days since 1970-01-01), after H. Hinnant's
// civil_from_days.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Counting from 0000-03-01 puts the leap day at the end of a year. Day 0 gives era 4, yoe 369,
  // doy 306 and mp 10: 1 January 1970.
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

LocalDate DateOfDay(int64_t dayNumber) {
  LocalDate out;
  out.dayNumber = dayNumber;
  CivilFromDays(dayNumber, out.year, out.month, out.day);
  // 1970-01-01 was a Thursday.
  out.weekday = static_cast<int>(((dayNumber % 7) + 7 + 4) % 7);
  return out;
}

}  // namespace

LocalDate LocalDateOf(int64_t utcMs, const Time& time) {
  const double utc = static_cast<double>(utcMs) / 1000;
  const int64_t localSeconds = FloorDiv(utcMs, 1000) + time.LocalOffsetSeconds(utc);
  LocalDate out = DateOfDay(FloorDiv(localSeconds, 86400));
  const int64_t secondOfDay = localSeconds - out.dayNumber * 86400;
  out.hour = static_cast<int>(secondOfDay / 3600);
  out.minute = static_cast<int>((secondOfDay / 60) % 60);
  return out;
}

void SummarizeDays(const std::vector<DiaryEntry>& diary, double nowUtc, const Time& time, std::span<DiaryDay> days) {
  if (days.empty()) return;
  const double nowMs = std::isfinite(nowUtc) ? std::floor(nowUtc * 1000) : 0;
  const int64_t today = LocalDateOf(static_cast<int64_t>(nowMs), time).dayNumber;
  const int64_t first = today - static_cast<int64_t>(days.size()) + 1;
  for (size_t i = 0; i < days.size(); ++i) days[i] = DiaryDay{DateOfDay(first + static_cast<int64_t>(i))};
  for (const DiaryEntry& e : diary) {
    const int64_t day = LocalDateOf(e.startMs, time).dayNumber;
    // Also keeps the index below inside the span.
    if (day < first || day > today) continue;
    DiaryDay& d = days[static_cast<size_t>(day - first)];
    d.seconds += e.seconds;
    ++d.sessions;
    if (e.steadiness) {
      d.judgedSeconds += e.seconds;
      // Steadiness is a percentage: 600 seconds at 80 add 480.
      d.steadySeconds += e.seconds * *e.steadiness / 100;
    }
  }
}

}  // namespace lull
