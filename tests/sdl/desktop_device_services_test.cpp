// The desktop's device services: vibration has no motor and says so in the log, only web
// addresses and the program's own guide reach the desktop's opener, and every request is still recorded.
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
  services.AllowFile("/usr/share/doc/lull/README.md");

  services.Vibrate();
  EXPECT_EQ(services.vibrations, 1);
  EXPECT_TRUE(log.Contains("Vibrate: no vibration motor on the desktop"));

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

}  // namespace
}  // namespace lull
