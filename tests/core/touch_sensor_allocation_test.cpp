// A running frame of the touch sensor allocates nothing: touching with a moving finger through a
// change of the measured frame rate, the pause gesture, and the menu resting with the session
// closed and the statistics texts built. Allocations are counted by the test helpers' shared
// counter; where it cannot count (sanitizer builds) the test says so.
#include <gtest/gtest.h>

#include "tests/testing/allocation_counter.h"

#include <cstdlib>
#include <new>

#include "tests/core/touch_sensor_rig.h"

namespace lull {
namespace {

using testing::SensorRig;

void* volatile gSink = nullptr;

using AllocationCount = ::lull::testing::AllocationScope;

bool CountingWorks() {
  AllocationCount c;
  void* p = ::operator new(64);
  gSink = p;
  ::operator delete(p);
  return c.count() == 1;
}

TEST(TouchSensorSteadyFrames, AllocateNothing) {
  if (!CountingWorks()) GTEST_SKIP() << "another replacement of the allocation functions is in charge";
  SensorRig rig;
  rig.sensor->displayTwoFingerPause = true;
  rig.Start();
  // Warm-up: the first touch, the first frame-rate measurement and one session closed, so every
  // buffer has reached its size.
  rig.Stroke(120, 6);
  rig.sensor->ReturnToMenu();
  rig.Idle(2);

  long touching, faster, paused, resting;
  {
    rig.Stroke(30, 6);  // the new session's events (guide circle) are sent before counting
    AllocationCount c;
    rig.Stroke(120, 6);
    touching = c.count();
  }
  {
    AllocationCount c;
    rig.Stroke(120, 6, 1.f / 120);  // the window grows to 60 samples
    faster = c.count();
  }
  {
    AllocationCount c;
    for (int i = 0; i < 60; ++i) {
      rig.TwoFingers({300, 700});
      rig.Frame();
    }
    paused = c.count();
  }
  rig.Idle(30);
  rig.Stroke(10, 6);
  rig.sensor->ReturnToMenu();
  rig.flow->Set(1, true);
  rig.Idle(5);
  {
    AllocationCount c;
    rig.Idle(120);
    resting = c.count();
  }
  EXPECT_EQ(touching, 0);
  EXPECT_EQ(faster, 0);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(resting, 0);
}

}  // namespace
}  // namespace lull
