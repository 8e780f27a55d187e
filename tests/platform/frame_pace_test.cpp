// When the backend may draw less often: only in a scene that allows it, once nothing has come in
// for the quiet time, and back to full rate the frame input or a component's request arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/frame_pace.h"

namespace lull {
namespace {

TEST(FramePaceTest, IdleOnlyAfterAQuietSpellInASceneThatAllowsIt) {
  enum class Event { Quiet, Input, Keep };
  struct Case {
    const char* name;
    float idleRate;
    std::vector<Event> frames;  // at 0.5 s each
    bool idle;
  };
  using enum Event;
  const Case cases[] = {
      {"a scene without an idle rate never idles", 0, {Quiet, Quiet, Quiet, Quiet, Quiet, Quiet}, false},
      {"quiet for 2 s", 20, {Quiet, Quiet, Quiet, Quiet}, true},
      {"quiet for 1.5 s", 20, {Quiet, Quiet, Quiet}, false},
      {"input wakes it", 20, {Quiet, Quiet, Quiet, Quiet, Input}, false},
      {"input starts the quiet time again", 20, {Quiet, Quiet, Quiet, Input, Quiet, Quiet, Quiet}, false},
      {"a component's fade keeps full rate", 20, {Quiet, Quiet, Quiet, Quiet, Keep}, false},
      {"quiet again after the fade", 20, {Keep, Quiet, Quiet, Quiet, Quiet}, true},
  };
  for (const Case& c : cases) {
    FramePace pace;
    pace.idleRate = c.idleRate;
    for (Event e : c.frames) {
      if (e == Keep) pace.KeepFullRate();
      pace.Note(e == Input, 0.5f);
    }
    EXPECT_EQ(pace.idle(), c.idle) << c.name;
    EXPECT_DOUBLE_EQ(pace.Period(1.0 / 60), c.idle ? 1.0 / 20 : 1.0 / 60) << c.name;
  }
}

TEST(FramePaceTest, AnIdleRateAboveTheDisplaysKeepsTheDisplays) {
  FramePace pace;
  pace.idleRate = 120;
  for (int i = 0; i < 10; ++i) pace.Note(false, 0.5f);
  ASSERT_TRUE(pace.idle());
  EXPECT_DOUBLE_EQ(pace.Period(1.0 / 60), 1.0 / 60) << "idle never draws faster than the display";
}

}  // namespace
}  // namespace lull
