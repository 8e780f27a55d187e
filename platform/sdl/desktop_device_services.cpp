#include "platform/sdl/desktop_device_services.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/net/file_url.h"
#include "platform/sdl/systemd_reminder.h"
#include "platform/services/log.h"
#include "platform/services/safe_file_writer.h"
#include "platform/services/user_paths.h"

namespace lull {

void DesktopDeviceServices::Vibrate() {
  DeviceServices::Vibrate();
  if (log_) log_->Write("Vibrate: no vibration motor on the desktop");
}

void DesktopDeviceServices::Quit() { DeviceServices::Quit(); }

void DesktopDeviceServices::OpenURL(std::string_view url) {
  DeviceServices::OpenURL(url);
  // Only web addresses and the program's own documents go to the desktop's opener: any other file:
  // or custom-scheme address from a scene or a downloaded text must not start local programs.
  bool allowedFile = false;
  if (url.starts_with("file:"))
    for (const std::string& f : allowedFiles_) allowedFile = allowedFile || url == FileUrl(f);
  if (!(url.starts_with("https://") || url.starts_with("http://") || allowedFile)) {
    if (log_) log_->Write("OpenURL refused (not http or https): " + std::string(url));
    return;
  }
  std::string copy(url);
  if (SDL_OpenURL(copy.c_str()) != 0 && log_) log_->Write("OpenURL failed: " + std::string(SDL_GetError()));
}

DeviceServices::SavedFile DesktopDeviceServices::SaveFileForUser(std::string_view name, std::string_view bytes) {
  SavedFile out;
  const std::string documents = DocumentsDir();
  if (documents.empty()) {
    out.error = "no documents folder is known (HOME is not set)";
  } else {
    const SafeFileWriter::Result r = SafeFileWriter().CreateNew(documents, std::string(name), bytes);
    out.ok = r.ok;
    out.where = r.path;
    out.error = r.error;
  }
  if (log_) log_->Write(out.ok ? "Saved " + out.where : "Could not save " + std::string(name) + ": " + out.error);
  return out;
}

bool DesktopDeviceServices::RemindersAvailable() {
  if (reminderCommand_.empty()) return false;
  if (remindersAvailable_ < 0) remindersAvailable_ = SystemdReminder(reminderCommand_).Available() ? 1 : 0;
  return remindersAvailable_ == 1;
}

DeviceServices::ReminderAnswer DesktopDeviceServices::ApplyReminder(const ReminderChoice& choice) {
  if (!RemindersAvailable()) return {false, true, "no systemd user manager"};
  std::string error;
  if (!SystemdReminder(reminderCommand_).Apply(choice, error)) {
    if (log_) log_->Write("Reminder: " + error);
    return {false, false, error};
  }
  return {true, false, {}};
}

}  // namespace lull
