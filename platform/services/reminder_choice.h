// The user's choice of a daily reminder: whether it is set, the local time of day, and the weekdays
// (every day, or some). Stored with the other settings; read by the settings card, by the desktop's
// user timer and by the calendar file. Plain data and the texts the outside reads of it.
//
// Stored: "reminder" (int 1 = set; absent = off), "reminderMinute" (int, local minutes after
// midnight, 0..1439; default 480 = 08:00), "reminderDays" (int, bit d = weekday d, 0 Sunday ..
// 6 Saturday; default 127 = every day). A stored value out of range reads as the default.
// Surface: ReminderChoice, kEveryDay, LoadReminderChoice, StoreReminderChoice, OnCalendarOf,
// ReminderTimeText, NextReminderDay.
#pragma once

#include <cstdint>
#include <string>

namespace lull {

class SettingsStore;

inline constexpr int kEveryDay = 0x7f;

struct ReminderChoice {
  static constexpr const char* keyOn = "reminder";
  static constexpr const char* keyMinute = "reminderMinute";
  static constexpr const char* keyDays = "reminderDays";

  bool on = false;
  int minuteOfDay = 8 * 60;  // local time, minutes after midnight
  int days = kEveryDay;      // bit d = weekday d (0 Sunday .. 6 Saturday); never 0

  bool everyDay() const { return days == kEveryDay; }
  bool OnWeekday(int weekday) const { return (days >> weekday) & 1; }
  bool operator==(const ReminderChoice&) const = default;
};

ReminderChoice LoadReminderChoice(const SettingsStore& store);
// Writes all three keys in one batch (the store's transaction).
void StoreReminderChoice(SettingsStore& store, const ReminderChoice& choice);

// The calendar event expression of a systemd timer: "*-*-* 08:00:00" every day, or
// "Mon,Wed,Fri *-*-* 08:00:00" (weekdays in the week's order, Monday first).
std::string OnCalendarOf(const ReminderChoice& choice);
// "08:00": the time of day on 24 hours.
std::string ReminderTimeText(int minuteOfDay);
// Of the local days from `today` on (local day numbers since 1970-01-01, `todayWeekday` 0 Sunday ..
// 6 Saturday), the first on one of the chosen weekdays whose chosen time is not before
// `minuteNow`, the minutes after midnight now (pass -1 to count today whatever the time).
int64_t NextReminderDay(const ReminderChoice& choice, int64_t today, int todayWeekday, int minuteNow);

}  // namespace lull
