// The device services in the browser: the desktop's OpenURL (http and https addresses only, in a
// new tab through SDL), the device's vibration through navigator.vibrate where the browser has it
// (CanVibrate says so), the screen kept awake through the Screen Wake Lock API, and Quit as
// leaving the page: a tab cannot be closed by its page, so quitting (the back key on the menu)
// goes back to the page before this one and the program runs on until the browser leaves (a page
// opened on its own stays); an export is handed to the user as a download, a calendar file
// through the share sheet where there is one. Reminders are never scheduled here.
//
// The site's own user guide ("guide/<language>.html", a page beside the program) opens in a new
// tab of the site, which the offline copy keeps too.
//
// Public surface: WebDeviceServices (Vibrate, CanVibrate, KeepScreenAwake, Quit, OpenURL,
// SaveFileForUser, SiteAddress).
#pragma once

#include <string>
#include <string_view>

#include "platform/sdl/desktop_device_services.h"

namespace lull {

class WebDeviceServices : public DesktopDeviceServices {
 public:
  // One short buzz, as a phone's own vibration; a browser without vibration does nothing.
  static constexpr int kVibrationMs = 400;
  void Vibrate() override;
  bool CanVibrate() override;
  void KeepScreenAwake(bool on) override;
  void Quit() override;
  void OpenURL(std::string_view url) override;
  // Offers the bytes as a download named `name` (a calendar file to the share sheet where the
  // browser shares files); `where` is that name.
  SavedFile SaveFileForUser(std::string_view name, std::string_view bytes) override;
  // The page's address (origin and path).
  std::string SiteAddress() override;
};

}  // namespace lull
