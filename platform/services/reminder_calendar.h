// The reminder as an iCalendar file (RFC 5545) that a phone's or a computer's calendar takes: one
// recurring event at the chosen local time (every day, or on the chosen weekdays) with an alarm at
// its start, its texts in the program's language and, where known, the site's address. The time is
// floating (no zone): the calendar rings at that time of day wherever the user is, so it keeps
// ringing at 08:00 across a change of summer time or a journey.
// Surface: ReminderTexts, ReminderCalendar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/reminder_choice.h"

namespace lull {

struct ReminderTexts {
  std::string title;  // the event's and the alarm's title ("Time for a pause")
  std::string body;   // its description
  std::string url;    // the site's address; empty where there is none
};

// `today` is the local day number (since 1970-01-01) now, `todayWeekday` its weekday (0 Sunday),
// `minuteNow` the local minutes after midnight now; `nowUtcMs` stamps the file. The first
// occurrence is the next chosen day whose time has not passed.
std::string ReminderCalendar(const ReminderChoice& choice, const ReminderTexts& texts, int64_t today, int todayWeekday,
                             int minuteNow, int64_t nowUtcMs);

}  // namespace lull
