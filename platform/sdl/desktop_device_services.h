// The device services on the desktop: Quit ends the frame loop (the loop watches quitRequested),
// OpenURL hands the address to the desktop's browser through SDL, Vibrate rumbles the first haptic
// device SDL finds (a game controller) and CanVibrate says whether there is one; KeepScreenAwake
// turns the screensaver off and on again. Requests are still recorded as the base class does.
//
// Reminders go to a systemd user timer where a user manager runs.
//
// Public surface: DesktopDeviceServices (SetLog, AllowFile, SetReminderCommand, RemindersAvailable,
// ApplyReminder, Vibrate, CanVibrate, KeepScreenAwake, Quit, OpenURL, SaveFileForUser).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/device.h"

namespace lull {

class Log;
struct HapticDevice;

class DesktopDeviceServices : public DeviceServices {
 public:
  DesktopDeviceServices();
  ~DesktopDeviceServices() override;
  DesktopDeviceServices(const DesktopDeviceServices&) = delete;
  DesktopDeviceServices& operator=(const DesktopDeviceServices&) = delete;

  // The engine's log, once the engine exists (the services are made before it). Not owned.
  void SetLog(Log* log) { log_ = log; }
  // A file the program itself ships (its user guide, by absolute path) whose file: address it may
  // open; any other file: or custom-scheme address is refused. The address is made only when a
  // file: address is asked for.
  void AllowFile(std::string path) { allowedFiles_.push_back(std::move(path)); }

  // What the reminder's timer runs: the program's absolute path and its arguments (--remind and
  // the options naming the data folder and language). Without it reminders are not offered.
  void SetReminderCommand(std::vector<std::string> command) { reminderCommand_ = std::move(command); }
  // A systemd user manager answers (asked once).
  bool RemindersAvailable() override;
  // Writes and enables, or disables and removes, the user timer (SystemdReminder).
  ReminderAnswer ApplyReminder(const ReminderChoice& choice) override;

  void Vibrate() override;
  bool CanVibrate() override;
  void KeepScreenAwake(bool on) override;
  void Quit() override;
  void OpenURL(std::string_view url) override;
  // Into the user's documents folder (DocumentsDir), never over a file already there.
  SavedFile SaveFileForUser(std::string_view name, std::string_view bytes) override;

 private:
  // The open haptic device, once one was found; null while there is none.
  HapticDevice* Haptic();

  Log* log_ = nullptr;
  std::vector<std::string> allowedFiles_;
  std::vector<std::string> reminderCommand_;
  int remindersAvailable_ = -1;  // unknown until asked
  std::unique_ptr<HapticDevice> haptic_;
  bool hapticReady_ = false;  // SDL's haptic subsystem started
};

}  // namespace lull
