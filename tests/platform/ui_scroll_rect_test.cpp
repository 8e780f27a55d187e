// The scroll view driven by scripted pointer input: it follows a drag, resists and springs back past
// its ends, glides on after a release and slows by its deceleration rate, stops when pressed, and
// reports its normalized position (also when it is set from code).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

constexpr float kScale = 1920.f / 1136;  // pixels per canvas unit on the test screen

class ScrollRectTest : public UiTest {
 protected:
  // A full-screen view whose content hangs from its top edge: two pages by default.
  void Build(float contentHeight) {
    SceneObject& view = Element("View");
    Rt(view).Stretch();
    view.AddComponent<Image>();
    scroll = &view.AddComponent<ScrollRect>();
    SceneObject& content = Element("Content", &view, {0, contentHeight});
    Rt(content).anchorMin = {0, 1};
    Rt(content).anchorMax = {1, 1};
    Rt(content).pivot = {0.5f, 1};
    scroll->content = &Rt(content);
    scroll->onValueChanged.AddListener([this](Vec2 p) { reported.push_back(p.y); });
    range = contentHeight - 1136;
    Start();
  }
  float p() const { return scroll->verticalNormalizedPosition(); }
  // Moves the pointer by `dy` pixels in `steps` equal frames of 30 pixels or more.
  void DragBy(float dy, int steps, bool release) { Drag({540, 900}, {540, 900 + dy}, steps, release); }

  ScrollRect* scroll = nullptr;
  float range = 0;
  std::vector<float> reported;
};

TEST_F(ScrollRectTest, TheContentFollowsTheDragFromWhereTheDragBegan) {
  Build(2272);
  scroll->inertia = false;
  EXPECT_FLOAT_EQ(p(), 1);
  DragBy(600, 10, false);  // 60-pixel steps: the drag begins with the first one
  // The drag starts past the threshold, at the first step; the content then moves with the finger.
  float moved = (600 - 60) / kScale;
  EXPECT_NEAR(p(), 1 - moved / range, 1e-4);
  EXPECT_TRUE(scroll->isDragging());
  Mouse({540, 1500}, false);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(p(), 1 - moved / range, 1e-4) << "inside the range it stays where it was left";
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, AnOverDragBeyondTheTopResistsAndSpringsBackToExactlyOne) {
  Build(2272);
  DragBy(-660, 11, false);  // pulling the content down, past its top
  float d = 600 / kScale;
  float shown = (1 - 1 / (d * 0.55f / 1136 + 1)) * 1136;  // the rubber band lets less than d through
  EXPECT_NEAR(p(), 1 + shown / range, 1e-3);
  EXPECT_LT(shown, d * 0.6f);
  Mouse({540, 240}, false);
  float last = p();
  bool sawAboveOne = false;
  for (int i = 0; i < 60; ++i) {  // one second
    Frame();
    EXPECT_LE(p(), last + 1e-6f) << "frame " << i;
    EXPECT_GE(p(), 1.f) << "frame " << i << ": the spring does not overshoot";
    if (i == 5) sawAboveOne = p() > 1.01f;
    last = p();
  }
  EXPECT_TRUE(sawAboveOne) << "the spring takes its time (elasticity 0.1 s), it does not jump";
  EXPECT_FLOAT_EQ(p(), 1);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
  EXPECT_FLOAT_EQ(reported.back(), 1);
}

TEST_F(ScrollRectTest, AnOverDragPastTheBottomSpringsBackToZero) {
  Build(2272);
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  scroll->StopMovement();
  DragBy(800, 10, true);
  EXPECT_LT(p(), 0);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(p(), 0, 1e-6);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndSlowsByTheDecelerationRate) {
  Build(8000);
  DragBy(400, 4, true);  // 100 pixels a frame, then let go
  Frame();
  float v0 = scroll->velocity().y;
  ASSERT_GT(v0, 500) << "canvas units per second, upward";
  float p0 = p();
  for (int i = 0; i < 60; ++i) Frame();
  float v1 = scroll->velocity().y;
  EXPECT_NEAR(v1 / v0, 0.135f, 0.002f) << "decelerationRate is what is left after one second";
  // The glide moved the content by the integral of the decaying speed: about (v0 - v1) / ln(1/0.135).
  float glided = (p0 - p()) * (8000 - 1136);
  EXPECT_NEAR(glided, (v0 - v1) / std::log(1 / 0.135f), 0.03f * glided);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->velocity().y, 0) << "a glide below one unit per second stops";
  float rest = p();
  Frame();
  EXPECT_EQ(p(), rest);
}

TEST_F(ScrollRectTest, APressStopsAGlide) {
  Build(8000);
  DragBy(400, 4, true);
  Frame();
  ASSERT_GT(scroll->velocity().y, 0);
  Mouse({540, 300}, true);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
  float held = p();
  Mouse({540, 300}, true);
  Mouse({540, 300}, false);
  Frame();
  EXPECT_EQ(p(), held);
}

TEST_F(ScrollRectTest, PositionSetFromCodeMovesTheContentAndIsReported) {
  Build(2272);
  reported.clear();
  Frame();
  EXPECT_TRUE(reported.empty()) << "nothing moved, nothing reported";
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(p(), 0.25f, 1e-6);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.75f * range, 1e-3);
  Frame();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0], 0.25f, 1e-6);
  // A pull toward the top by a fraction per frame, as a page flow does it, reaches it smoothly.
  for (int i = 0; i < 120; ++i) {
    scroll->SetVerticalNormalizedPosition(p() + (1 - p()) * 10 * kDt);
    Frame();
  }
  EXPECT_NEAR(p(), 1, 1e-4);
  EXPECT_GT(reported.size(), 50u);
  // Velocity can be set, read and stopped.
  scroll->SetVelocity({0, -300});
  Frame();
  EXPECT_LT(scroll->velocity().y, 0);
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
}

TEST_F(ScrollRectTest, ScrollingKeepsWorkingWhileGameTimeStandsStill) {
  Build(2272);
  engine.time().timeScale = 0;
  DragBy(-660, 11, true);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FLOAT_EQ(p(), 1);
}

}  // namespace
}  // namespace lull::testing
