// A steady UI frame allocates nothing: the layout pass, hit testing, pointer dispatch to a scroll
// view and a slider, and the draw list. Counts heap allocations made on this thread while a flag
// is up (the shared counter of the test helpers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui_test_fixture.h"
#include "tests/testing/allocation_counter.h"

namespace lull::testing {
namespace {

using AllocationTest = UiTest;

TEST_F(AllocationTest, SteadyFramesWithPointerInputAndTheDrawListDoNotAllocate) {
  if (!AllocationScope::available()) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  {  // the counter sees allocations at all
    AllocationScope probeCount;
    std::vector<int> probe(64, 1);
    volatile int sink = probe[63];
    (void)sink;
    ASSERT_GT(probeCount.count(), 0);
  }
  SceneObject& view = Element("View");
  Rt(view).Stretch();
  auto& scroll = view.AddComponent<ScrollRect>();
  SceneObject& content = Element("Content", &view, {0, 2272});
  Rt(content).anchorMin = {0, 1};
  Rt(content).anchorMax = {1, 1};
  Rt(content).pivot = {0.5f, 1};
  scroll.content = &Rt(content);
  content.AddComponent<VerticalLayoutGroup>().spacing = 10;
  content.AddComponent<CanvasGroup>().alpha = 0.9f;
  for (int i = 0; i < 12; ++i) {
    SceneObject& row = Element("Row", &content, {0, 80});
    row.AddComponent<Image>().shape = ImageShape::RoundedRect;
    auto& t = Element("Label", &row, {300, 60}).AddComponent<Text>();
    t.SetText("Row label");
    row.AddComponent<Button>();
  }
  SceneObject& sliderObj = Element("Slider", nullptr, {400, 40}, {0, -400});
  sliderObj.AddComponent<Image>();
  sliderObj.AddComponent<Slider>();
  Start();
  std::vector<UiDrawItem> items;
  // Warm up: every path runs once (drag on the scroll view, release, glide, slider drag).
  auto frames = [&](int n, Vec2 from, Vec2 to) {
    for (int i = 0; i <= n; ++i) {
      Mouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)), true);
      ui().BuildDrawList(items);
    }
    Mouse(to, false);
    ui().BuildDrawList(items);
  };
  frames(10, {540, 900}, {540, 1300});
  frames(10, {400, Px({0, -400}).y}, {700, Px({0, -400}).y});
  long allocations;
  {
    AllocationScope counted;
    frames(10, {540, 900}, {540, 1300});
    for (int i = 0; i < 30; ++i) {
      Mouse({540, 1300}, false);
      ui().BuildDrawList(items);
    }
    frames(10, {400, Px({0, -400}).y}, {700, Px({0, -400}).y});
    allocations = counted.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(items.size(), 24u);
}

}  // namespace
}  // namespace lull::testing
