// The reminder's two commands without a window. `lull --remind` is what the desktop's user timer
// runs: unless a pause already started today (local time) it posts one desktop notification
// through the freedesktop notification service, in the program's language, whose action opens
// lull; it waits while the notification shows (at most kWaitLimitSeconds) and then exits, so nothing of
// lull runs between reminders. `lull --reminder-calendar FILE.ics` writes the stored reminder as a
// calendar file; with no reminder set it says so in one line and exits with 2.
// ReminderCommand is what the timer runs.
// Surface: kWaitLimitSeconds, RemindMain, ReminderCalendarMain, ReminderCommand, LoadReminderWords.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/scene/device.h"
#include "platform/services/reminder_calendar.h"

namespace lull {

// How long --remind waits for the notification's action before it leaves (the notification stays).
inline constexpr unsigned kWaitLimitSeconds = 30 * 60;

int RemindMain(const CommandLine& cmd);
int ReminderCalendarMain(const CommandLine& cmd);

// This program's absolute path with "--remind" and the options that find the same data, shipped
// folder and language again ("--data-dir", the absolute data folder; "--assets-dir" when one was
// given; "--language" the language shown).
std::vector<std::string> ReminderCommand(const std::string& dataDir, const std::string& assetsDir,
                                         SystemLanguage language);

// The reminder's title and text (and the action's label) from the shipped language file for
// `language`; the English ids' own texts where the file cannot be read.
struct ReminderWords {
  ReminderTexts texts;
  std::string open;
};
ReminderWords LoadReminderWords(const std::string& assetsDir, SystemLanguage language);

}  // namespace lull
