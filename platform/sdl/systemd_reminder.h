// The desktop's reminder with the program closed: a systemd user timer and the service it starts,
// lull-reminder.timer and lull-reminder.service in the user's unit folder
// ($XDG_CONFIG_HOME/systemd/user, by default ~/.config/systemd/user). Setting a reminder writes both
// (OnCalendar= from the choice, Persistent=true so a reminder missed while the computer slept comes
// at the next start) and enables the timer through `systemctl --user`; switching it off disables
// the timer and removes both files. Where there is no user manager to ask, nothing is written. A
// step that fails undoes the ones before it, so the folder never keeps half a reminder.
// Surface: ReminderUnitDir, ReminderTimerUnit, ReminderServiceUnit, SystemdQuoted, SystemdReminder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/reminder_choice.h"

namespace lull {

// The user's unit folder, from the environment; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string ReminderUnitDir();
std::string ReminderTimerUnit(const ReminderChoice& choice);
// The service that runs `command` (an absolute program path and its arguments) once.
std::string ReminderServiceUnit(const std::vector<std::string>& command);
// One argument of an ExecStart= line: quoted, with what systemd would expand (%, $) or unquote
// (\, ") escaped. Empty for an argument no unit line can hold (a control character).
std::string SystemdQuoted(std::string_view arg);

class SystemdReminder {
 public:
  static constexpr const char* kTimer = "lull-reminder.timer";
  static constexpr const char* kService = "lull-reminder.service";

  // `command`: what the timer runs (the program's absolute path, "--remind" and the options that
  // name the user's data and language).
  explicit SystemdReminder(std::vector<std::string> command) : command_(std::move(command)) {}

  // Whether a user manager answers (`systemctl --user show-environment`).
  bool Available() const;
  // On: writes the units, reloads the manager and enables the timer now. Off: disables the timer,
  // removes the units and reloads. False, with `error`, when a step failed (undone).
  bool Apply(const ReminderChoice& choice, std::string& error) const;

 private:
  std::vector<std::string> command_;
};

}  // namespace lull
