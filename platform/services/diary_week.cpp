/*
 * Finds the Monday that opens the local week around an instant and adds up the entries from that
 * day through today. Both public functions take the Monday from the same helpers, so they agree on
 * which week an instant belongs to.
 */
#include "platform/services/diary_week.h"

#include <cmath>

#include "platform/services/diary_summary.h"

namespace lull {

namespace {

LocalDate Today(double nowUtc, const Time& time) {
  const double nowMs = std::isfinite(nowUtc) ? std::floor(nowUtc * 1000) : 0;
  return LocalDateOf(static_cast<int64_t>(nowMs), time);
}

// weekday 0 is Sunday: it closes the week that began six days before.
int64_t MondayOf(const LocalDate& d) { return d.dayNumber - (d.weekday + 6) % 7; }

}  // namespace

int64_t WeekStartDay(double nowUtc, const Time& time) { return MondayOf(Today(nowUtc, time)); }

DiaryWeek SummarizeWeek(const std::vector<DiaryEntry>& diary, double nowUtc, const Time& time) {
  const LocalDate today = Today(nowUtc, time);
  DiaryWeek week;
  // For a Wednesday, weekday 3, (3 + 6) % 7 steps back 2 days.
  week.firstDay = MondayOf(today);
  for (const DiaryEntry& e : diary) {
    const int64_t day = LocalDateOf(e.startMs, time).dayNumber;
    if (day >= week.firstDay && day <= today.dayNumber) week.seconds += e.seconds;
  }
  return week;
}

}  // namespace lull
