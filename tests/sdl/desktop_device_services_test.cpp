// The desktop's device services: vibration has no motor and says so in the log, only web
// addresses reach the desktop's opener, and every request is still recorded.
#include <gtest/gtest.h>

#include "platform/sdl/desktop_device_services.h"
#include "platform/services/log.h"

namespace lull {
namespace {

TEST(DesktopDeviceServicesTest, VibrateLogsAndAddressesOtherThanWebOnesAreRefused) {
  Log log;
  log.echoToStderr = false;
  DesktopDeviceServices services;
  services.SetLog(&log);

  services.Vibrate();
  EXPECT_EQ(services.vibrations, 1);
  EXPECT_TRUE(log.Contains("Vibrate: no vibration motor on the desktop"));

  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ssh://host", "", "HTTPS//x"}) {
    log.Clear();
    services.OpenURL(url);
    EXPECT_TRUE(log.Contains(std::string("OpenURL refused (not http or https): ") + url)) << url;
  }
  EXPECT_EQ(services.openedUrls.size(), 5u);

  EXPECT_FALSE(services.quitRequested);
  services.Quit();
  EXPECT_TRUE(services.quitRequested);
}

}  // namespace
}  // namespace lull
