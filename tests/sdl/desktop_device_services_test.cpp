// The desktop's device services: vibration has no motor and says so in the log, only web
// addresses and the program's own guide reach the desktop's opener, and every request is still recorded.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/desktop_device_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/log.h"
#include "tests/testing/gl_driver_scope.h"

namespace lull {
namespace {

TEST(DesktopDeviceServicesTest, VibrateLogsAndAddressesOtherThanWebOnesAreRefused) {
  Log log;
  log.echoToStderr = false;
  DesktopDeviceServices services;
  services.SetLog(&log);
  services.AllowFile("/usr/share/doc/lull/README.md");

  // This machine has no haptic device: nothing offers vibration, and a buzz asked for says why.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() == 0) {
    EXPECT_FALSE(services.CanVibrate());
    services.Vibrate();
    EXPECT_EQ(services.vibrations, 1);
    EXPECT_TRUE(log.Contains("Vibrate: no vibration motor on the desktop"));
  }

  // The program's own guide is allowed; a look-alike or any other file is not.
  for (const char* url : {"file:///etc/passwd", "file:///usr/share/doc/lull/README.md.desktop", "javascript:alert(1)",
                          "ssh://host", "", "HTTPS//x"}) {
    log.Clear();
    services.OpenURL(url);
    EXPECT_TRUE(log.Contains(std::string("OpenURL refused (not http or https): ") + url)) << url;
  }
  log.Clear();
  services.OpenURL("file:///usr/share/doc/lull/README.md");
  EXPECT_FALSE(log.Contains("OpenURL refused (not http or https): file:///usr/share/doc/lull/README.md"));
  EXPECT_EQ(services.openedUrls.size(), 7u);

  EXPECT_FALSE(services.quitRequested);
  services.Quit();
  EXPECT_TRUE(services.quitRequested);
}

// The window leaves the screensaver to the system at the menu; a session keeps it off until it closes.
TEST(DesktopDeviceServicesTest, TheScreensaverIsOffOnlyWhileASessionAsks) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display to open a window on (run the tests under xvfb-run)";
  WindowOptions w;
  w.width = 64;
  w.height = 64;
  w.hidden = true;
  std::string error;
  std::unique_ptr<SdlWindow> window;
  {
    testing::GlDriverScope driver;
    window = SdlWindow::Open(w, error);
  }
  ASSERT_TRUE(window) << error;
  DesktopDeviceServices services;
  EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "with the window open, at the menu";
  services.KeepScreenAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  services.KeepScreenAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  testing::GlDriverScope driver;
  window.reset();
}

}  // namespace
}  // namespace lull
