/*
 * Serves device requests on a desktop through SDL and systemd: rumble, the screen saver, opening
 * addresses, saving documents and reminders. Vibrate, KeepScreenAwake, Quit and OpenURL call the
 * DeviceServices base first, then do any desktop work. The haptic device is opened on first need
 * and kept between calls. The log is optional, so log_ is checked before each write.
 */
#include "platform/sdl/desktop_device_services.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/net/file_url.h"
#include "platform/sdl/systemd_reminder.h"
#include "platform/services/log.h"
#include "platform/services/safe_file_writer.h"
#include "platform/services/user_paths.h"

namespace lull {

// Owns an open SDL haptic handle, so resetting the pointer that holds it also closes the device.
struct HapticDevice {
  SDL_Haptic* handle = nullptr;
  ~HapticDevice() {
    if (handle) SDL_HapticClose(handle);
  }
};

namespace {
constexpr Uint32 kVibrationMs = 400;  // one short buzz, as a phone's own
constexpr float kVibrationStrength = 0.5f;
}  // namespace

DesktopDeviceServices::DesktopDeviceServices() = default;

DesktopDeviceServices::~DesktopDeviceServices() {
  // The device has to close before its subsystem quits; left to member destruction, it would close
  // only after this body.
  haptic_.reset();
  if (hapticReady_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

HapticDevice* DesktopDeviceServices::Haptic() {
  // Only success is remembered, so a failed start is tried again on the next call.
  if (!hapticReady_) hapticReady_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!hapticReady_) return nullptr;
  // A controller unplugged since: look again.
  if (haptic_ && !SDL_HapticOpened(SDL_HapticIndex(haptic_->handle))) haptic_.reset();
  // Only device 0 is tried. One that cannot rumble is closed and haptic_ stays empty, so the next
  // call looks again.
  if (!haptic_ && SDL_NumHaptics() > 0) {
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = std::make_unique<HapticDevice>();
      haptic_->handle = h;
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
  return haptic_.get();
}

// Asking may start the haptic subsystem and open the device.
bool DesktopDeviceServices::CanVibrate() { return Haptic() != nullptr; }

void DesktopDeviceServices::Vibrate() {
  DeviceServices::Vibrate();
  HapticDevice* h = Haptic();
  if (!h) {
    if (log_) log_->Write("Vibrate: no vibration motor on the desktop");
    return;
  }
  if (SDL_HapticRumblePlay(h->handle, kVibrationStrength, kVibrationMs) != 0 && log_)
    log_->Write(std::string("Vibrate failed: ") + SDL_GetError());
}

void DesktopDeviceServices::KeepScreenAwake(bool on) {
  DeviceServices::KeepScreenAwake(on);
  if (on) SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void DesktopDeviceServices::Quit() { DeviceServices::Quit(); }

void DesktopDeviceServices::OpenURL(std::string_view url) {
  DeviceServices::OpenURL(url);
  // Only web addresses and the program's own documents go to the desktop's opener: any other file:
  // or custom-scheme address from a scene or a downloaded text must not start local programs.
  bool allowedFile = false;
  // Addresses are compared whole, so a file next to an allowed one is still refused.
  if (url.starts_with("file:"))
    for (const std::string& f : allowedFiles_) allowedFile = allowedFile || url == FileUrl(f);
  if (!(url.starts_with("https://") || url.starts_with("http://") || allowedFile)) {
    if (log_) log_->Write("OpenURL refused (not http or https): " + std::string(url));
    return;
  }
  // SDL needs a null-terminated string, which a string_view does not promise.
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
  // Below 0 means not asked yet; the answer is then kept as 1 or 0. An empty command returns
  // earlier without recording one, so a command set later still gets its check.
  if (remindersAvailable_ < 0) remindersAvailable_ = SystemdReminder(reminderCommand_).Available() ? 1 : 0;
  return remindersAvailable_ == 1;
}

DeviceServices::ReminderAnswer DesktopDeviceServices::ApplyReminder(const ReminderChoice& choice) {
  // The second field tells the two failures apart: true here, where reminders are unavailable, and
  // false where Apply itself failed.
  if (!RemindersAvailable()) return {false, true, "no systemd user manager"};
  std::string error;
  if (!SystemdReminder(reminderCommand_).Apply(choice, error)) {
    if (log_) log_->Write("Reminder: " + error);
    return {false, false, error};
  }
  return {true, false, {}};
}

}  // namespace lull
