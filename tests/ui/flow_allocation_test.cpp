// Steady frames of the whole screen allocate nothing: the menu at rest with the guide running (the
// duration texts rebuilt every frame), the first seconds of a session with the pause-length hint
// and an instruction, a too-fast stretch with the pace hint fully shown, and the statistics page
// at rest. Counts heap
// allocations on this thread while a flag is up (the shared counter of the test helpers).
#include <gtest/gtest.h>

#include <vector>

#include "tests/testing/allocation_counter.h"
#include "tests/ui/flow_fixture.h"
#include "ui/ui_intstructions.h"

namespace lull::testing {
namespace {

TEST(FlowAllocation, SteadyFramesOfTheScreenDoNotAllocate) {
  if (!AllocationScope::available()) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  FlowFixture f;
  Instruction guide;
  guide.text = "id_tutorial_03";
  guide.minSize = 0;
  guide.maxSize = 1.5f;  // chosen at the resting size: the guide runs over the menu
  guide.showCircle = true;
  Instruction step;
  step.text = "id_tutorial_02";
  step.minSize = 0;
  step.maxSize = 1000;
  f.s.instructions->instructions = {guide, step};
  f.Start();

  struct Phase {
    const char* what;
    long allocations = 0;
  };
  std::vector<Phase> phases = {{"guide over the menu"}, {"session start"}, {"too fast"}, {"statistics page"}};
  phases.reserve(8);
  auto counted = [&](Phase& p, auto&& run) {
    AllocationScope scope;
    run();
    p.allocations = scope.count();
  };

  // Each path once before counting (first texts, first events, first reports).
  f.Frames(90);
  counted(phases[0], [&] { f.Frames(60); });
  // The guide step passed: presses anywhere count again.
  f.s.instructions->instructions[0].maxSize = 0.5f;
  f.Frames(60);

  f.Stroke(120, 5);
  counted(phases[1], [&] { f.Stroke(120, 5); });

  f.Stroke(540, 50);  // past ten seconds, the hint fully shown and reported
  ASSERT_EQ(f.Distractions("to_fast"), 1);
  counted(phases[2], [&] { f.Stroke(120, 50); });

  f.Release(200);
  f.s.flow->OnShowStats();
  f.Frames(200);
  counted(phases[3], [&] { f.Frames(60); });

  for (const Phase& p : phases) EXPECT_EQ(p.allocations, 0) << p.what;
}

}  // namespace
}  // namespace lull::testing
