// Facts about the device (screen, density, language, platform) and its services
// (vibrate, quit, open a URL). The backend fills the facts and provides the services.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/reminder_choice.h"

namespace lull {

enum class SystemLanguage {
  Unknown,
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Hindi
};
const char* ToString(SystemLanguage l);
// Every language's name, indexed by its enumerator.
std::span<const char* const> SystemLanguageNames();
std::optional<SystemLanguage> SystemLanguageFromString(std::string_view name);

enum class RuntimePlatform { Linux, Windows, OSX, IPhonePlayer, Android, WebGL };
const char* ToString(RuntimePlatform p);
// Accepts the enumeration names and the short forms "iOS", "macOS".
std::optional<RuntimePlatform> RuntimePlatformFromString(std::string_view name);

// What the app can ask of the device. The default records the requests (tests, simulator);
// the desktop backend acts on them.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void Vibrate() { ++vibrations; }
  // The device has something to vibrate with (a phone's motor, a game controller's rumble). The
  // simulated device has one unless a scenario says otherwise (canVibrate).
  virtual bool CanVibrate() { return canVibrate; }
  // Keeps the screen from dimming, locking or starting its screensaver while `on`: a session asks
  // for it from its first touch to its close. The default records it in screenAwake.
  virtual void KeepScreenAwake(bool on) {
    screenAwake = on;
    ++screenAwakeRequests;
  }
  virtual void Quit() { quitRequested = true; }
  virtual void OpenURL(std::string_view url) { openedUrls.emplace_back(url); }

  // Where a file handed to the user went (a path, or the name of a download), or why it did not.
  struct SavedFile {
    bool ok = false;
    std::string where;
    std::string error;
  };
  // Hands the user a file the program made (an export): the desktop writes it into the user's
  // documents folder without replacing a file there, the browser offers it as a download. `name` is
  // a plain file name the program chose. The default keeps it in savedFiles.
  virtual SavedFile SaveFileForUser(std::string_view name, std::string_view bytes) {
    savedFiles.push_back({std::string(name), std::string(bytes)});
    return {true, std::string(name), {}};
  }

  // The reminder that comes with the program closed. RemindersAvailable says whether this device
  // can schedule one at all; ApplyReminder schedules the choice (on) or removes it (off) and says
  // whether that happened. The default keeps every request and is available only when
  // remindersAvailable is set (the simulator's stand-in for a desktop with a user timer).
  struct ReminderAnswer {
    bool ok = false;
    bool unavailable = false;  // no scheduler here: nothing was changed
    std::string error;
  };
  virtual bool RemindersAvailable() { return remindersAvailable; }
  virtual ReminderAnswer ApplyReminder(const ReminderChoice& choice) {
    if (!remindersAvailable) return {false, true, "no reminder scheduler"};
    appliedReminders.push_back(choice);
    return {true, false, {}};
  }
  // The address the program was opened from (the browser's page), for the calendar file; empty
  // on the desktop.
  virtual std::string SiteAddress() { return {}; }

  bool remindersAvailable = false;
  std::vector<ReminderChoice> appliedReminders;
  int vibrations = 0;
  bool canVibrate = true;
  bool screenAwake = false;
  int screenAwakeRequests = 0;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  struct File {
    std::string name, bytes;
  };
  std::vector<File> savedFiles;
};

struct Device {
  int screenWidth = 1080;   // pixels
  int screenHeight = 1920;  // pixels
  float dpi = 0;            // dots per inch; 0 when the screen reports none
  SystemLanguage systemLanguage = SystemLanguage::English;
  // The system asks for less motion (a browser's prefers-reduced-motion); the start value of the
  // stored "reduce motion" setting.
  bool prefersReducedMotion = false;
  RuntimePlatform platform = RuntimePlatform::Linux;
  bool isPlaying = true;
};

}  // namespace lull
