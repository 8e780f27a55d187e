// What the statistics page draws of the diary, as plain figures: the counted time of each of the
// last days in the user's time zone (a session belongs to the day it started on), and the civil
// date of an instant. The simulator's report uses the same figures, so what it says the bars show
// is what they show.
// Surface: LocalDate, LocalDateOf, DiaryDay, SummarizeDays.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/services/diary_entry.h"

namespace lull {

class Time;

struct LocalDate {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int weekday = 4;                      // 0 = Sunday .. 6 = Saturday
  int hour = 0, minute = 0;
  int64_t dayNumber = 0;  // local days since 1970-01-01
};

// The date and time of `utcMs` (milliseconds since 1970 UTC) in the user's zone as `time` knows it.
LocalDate LocalDateOf(int64_t utcMs, const Time& time);

struct DiaryDay {
  LocalDate date;     // the day (hour and minute 0)
  float seconds = 0;  // counted seconds of the sessions that started on it
  int sessions = 0;
  // Of the sessions that know their steadiness: their counted seconds, and of those the seconds in
  // the band. steadySeconds / judgedSeconds is the day's steadiness; judgedSeconds 0 means unknown.
  float judgedSeconds = 0;
  float steadySeconds = 0;
};

// Fills `days` with the days.size() local days ending with the one holding `nowUtc` (seconds since
// 1970 UTC), oldest first. Allocates nothing.
void SummarizeDays(const std::vector<DiaryEntry>& diary, double nowUtc, const Time& time, std::span<DiaryDay> days);

}  // namespace lull
