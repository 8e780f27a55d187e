/*
 * Keeps the reminder choice in the settings store and derives from it a calendar expression, a
 * clock text and the next day it is due. Loading checks the stored minute and days separately, so
 * one bad value falls back to its default without losing the other.
 */
#include "platform/services/reminder_choice.h"

#include <cstdio>

#include "platform/services/settings_store.h"

namespace lull {

ReminderChoice LoadReminderChoice(const SettingsStore& store) {
  ReminderChoice c;
  c.on = store.GetInt(ReminderChoice::keyOn, 0) == 1;
  const int minute = store.GetInt(ReminderChoice::keyMinute, c.minuteOfDay);
  if (minute >= 0 && minute < 24 * 60) c.minuteOfDay = minute;
  const int days = store.GetInt(ReminderChoice::keyDays, c.days);
  if (days > 0 && days <= kEveryDay) c.days = days;
  return c;
}

void StoreReminderChoice(SettingsStore& store, const ReminderChoice& c) {
  SettingsStore::Batch batch(store);
  // Off is stored as a missing key, which loading reads as 0.
  if (c.on) store.SetInt(ReminderChoice::keyOn, 1);
  else
    store.DeleteKey(ReminderChoice::keyOn);
  store.SetInt(ReminderChoice::keyMinute, c.minuteOfDay);
  store.SetInt(ReminderChoice::keyDays, c.days);
}

std::string OnCalendarOf(const ReminderChoice& c) {
  std::string out;
  if (!c.everyDay()) {
    static constexpr const char* kNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 1; i <= 7; ++i) {
      const int d = i % 7;  // Monday first, Sunday last
      if (!c.OnWeekday(d)) continue;
      if (!out.empty()) out += ',';
      out += kNames[d];
    }
    out += ' ';
  }
  // Monday and Wednesday at 485 minutes give "Mon,Wed *-*-* 08:05:00"; for every day the weekday
  // part is left out.
  out += "*-*-* " + ReminderTimeText(c.minuteOfDay) + ":00";
  return out;
}

std::string ReminderTimeText(int minuteOfDay) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (minuteOfDay / 60) % 24, minuteOfDay % 60);
  return buf;
}

int64_t NextReminderDay(const ReminderChoice& c, int64_t today, int todayWeekday, int minuteNow) {
  // Eight steps, not seven: when today is the only chosen weekday and its time has passed, step 7
  // finds the same weekday next week.
  for (int i = 0; i < 8; ++i) {
    const int weekday = (todayWeekday + i) % 7;
    if (!c.OnWeekday(weekday)) continue;
    // The chosen minute itself still counts as today.
    if (i == 0 && minuteNow > c.minuteOfDay) continue;
    return today + i;
  }
  return today;  // no weekday chosen: not a choice the store keeps
}

}  // namespace lull
