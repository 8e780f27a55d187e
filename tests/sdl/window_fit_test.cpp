// The window's size against the display's usable area: a window asked for larger than the room
// is scaled down keeping its shape (--window 1080x1920 on a 1024-high display, 16384 x 16384 on a
// 1280 x 1024 one); one that fits keeps the size asked for.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_window.h"

namespace lull {
namespace {

TEST(WindowFit, ALargerWindowIsScaledDownKeepingItsShape) {
  struct Case {
    int usableW, usableH, w, h;
    int wantW, wantH;
  };
  const Case cases[] = {
      {1280, 1024, 1080, 1920, 576, 1024},                                       // a phone's shape on a short display
      {1280, 1024, 16384, 16384, 1024, 1024}, {1280, 980, 720, 1280, 551, 980},  // the default under a panel
      {1280, 1024, 540, 960, 540, 960},                                          // fits: as asked
      {0, 0, 1080, 1920, 1080, 1920},                                            // usable size unknown: as asked
      {1920, 1080, 2560, 1080, 1920, 810},                                       // too wide
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    SdlWindow::FitInto(c.usableW, c.usableH, w, h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " in " << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " in " << c.usableW << "x" << c.usableH;
  }
}

}  // namespace
}  // namespace lull
