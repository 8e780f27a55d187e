// The user's week as the weekly goal counts it: the local days from Monday (ISO 8601's first day of
// the week) to Sunday around an instant, and the counted seconds of the sessions that started in it
// (a session belongs to the day it started on, as on the 14-day chart).
// Surface: DiaryWeek, WeekStartDay, SummarizeWeek.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/diary_entry.h"

namespace lull {

class Time;

struct DiaryWeek {
  int64_t firstDay = 0;  // local days since 1970-01-01 of the week's Monday; names the week
  float seconds = 0;     // counted seconds of the sessions that started in it, up to now
};

// The local day number of the Monday of the week holding `nowUtc`. Allocates nothing.
int64_t WeekStartDay(double nowUtc, const Time& time);

// The week holding `nowUtc` (seconds since 1970 UTC) in the user's zone as `time` knows it.
DiaryWeek SummarizeWeek(const std::vector<DiaryEntry>& diary, double nowUtc, const Time& time);

}  // namespace lull
