// Sliders and toggles: dragging across reports the values in between, whole numbers round halves
// to even, values set from code notify like a user edit (and the quiet setter does not), the fill
// and handle follow, a press on the handle does not jump.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

class SliderTest : public UiTest {
 protected:
  // A 600 × 40 slider at the canvas centre with a fill and a 40-unit handle, like the settings page's.
  SliderTest() {
    SceneObject& o = Element("Slider", nullptr, {600, 40});
    o.AddComponent<Image>();
    slider = &o.AddComponent<Slider>();
    SceneObject& fillArea = Element("Fill Area", &o);
    Rt(fillArea).Stretch();
    SceneObject& fill = Element("Fill", &fillArea, {0, 0});
    fill.AddComponent<Image>();
    SceneObject& slideArea = Element("Handle Slide Area", &o);
    Rt(slideArea).Stretch();
    SceneObject& handle = Element("Handle", &slideArea, {40, 0});
    handle.AddComponent<Image>();
    slider->fillRect = &Rt(fill);
    slider->handleRect = &Rt(handle);
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  // Screen x of a fraction of the slider's width.
  float X(float f) const { return 540 + (f - 0.5f) * 600 * (1920.f / 1136); }
  Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, DraggingAcrossReportsTheValuesInBetween) {
  slider->minValue = 0;
  slider->maxValue = 1;
  Start();
  Mouse({X(0), 960}, true);
  ASSERT_EQ(values.size(), 0u) << "0 is already the value";
  for (int i = 1; i <= 10; ++i) Mouse({X(0.1f * static_cast<float>(i)), 960}, true);
  Mouse({X(1), 960}, false);
  // Every step (about 101 pixels) is past the drag threshold, so each frame reports its value.
  ASSERT_EQ(values.size(), 10u);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], 0.1f * static_cast<float>(i + 1), 1e-4) << i;
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // The fill spans up to the value and the handle sits at it.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1);
  // Past the end the value stays at the maximum.
  Drag({X(0.5f), 960}, {X(1.5f), 960}, 4);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_FLOAT_EQ(values.back(), 1);
}

TEST_F(SliderTest, WholeNumbersRoundHalvesToEven) {
  slider->minValue = 1;
  slider->maxValue = 31;
  slider->wholeNumbers = true;
  Start();
  values.clear();
  Drag({X(0), 960}, {X(1), 960}, 30);
  ASSERT_FALSE(values.empty());
  float last = 0;
  for (float v : values) {
    EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));
    EXPECT_GT(v, last);
    last = v;
  }
  EXPECT_FLOAT_EQ(slider->value(), 31);
  struct Case {
    float set, expect;
  };
  for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{10.49f, 10}, Case{-7, 1}, Case{99, 31}}) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
  }
}

TEST_F(SliderTest, SettingTheValueFromCodeNotifiesOnlyWhenItChanges) {
  slider->maxValue = 31;
  Start();
  slider->SetValue(10);
  EXPECT_EQ(values, std::vector<float>{10});
  slider->SetValue(10);
  EXPECT_EQ(values.size(), 1u);
  slider->SetValueWithoutNotify(20);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  EXPECT_NEAR(slider->normalizedValue(), 20.f / 31, 1e-6);
  slider->SetNormalizedValue(0.5f);
  EXPECT_EQ(values.back(), 15.5f);
  // A listener that sets the value again (a handler that updates its own control) sees it unchanged.
  int calls = 0;
  slider->onValueChanged.AddListener([&](float v) {
    ++calls;
    slider->SetValue(v);
  });
  slider->SetValue(3);
  EXPECT_EQ(calls, 1);
  // A narrowed range constrains the value that is read.
  slider->maxValue = 2;
  EXPECT_FLOAT_EQ(slider->value(), 2);
}

TEST_F(SliderTest, APressOnTheHandleDoesNotJumpAndAPressOnTheTrackDoes) {
  Start();
  slider->SetValue(0.5f);
  Frame();
  values.clear();
  // 15 units right of the handle's centre, still on the handle.
  Mouse({X(0.5f) + 15 * (1920.f / 1136), 960}, true);
  EXPECT_TRUE(values.empty());
  Mouse({X(0.5f) + 15 * (1920.f / 1136) + 60 * (1920.f / 1136), 960}, true);
  Mouse({X(0.5f) + 75 * (1920.f / 1136), 960}, false);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(slider->value(), 0.5f + 60.f / 600, 1e-4);
  Tap({X(0.9f), 960});
  EXPECT_NEAR(slider->value(), 0.9f, 1e-4);
}

TEST_F(SliderTest, ReversedDirectionsMapTheOtherWay) {
  slider->direction = Slider::Direction::RightToLeft;
  Start();
  Tap({X(0.25f), 960});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  Frame();
  EXPECT_NEAR(slider->fillRect->anchorMin.x, 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
}

using ToggleTest = UiTest;

TEST_F(ToggleTest, ClicksFlipItAndCodeNotifiesLikeAClick) {
  SceneObject& o = Element("Toggle", nullptr, {80, 80});
  o.AddComponent<Image>();
  auto& toggle = o.AddComponent<Toggle>();
  auto& check = Element("Checkmark", &o, {60, 60}).AddComponent<Image>();
  toggle.graphic = &check;
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Start();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  Tap({540, 960});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled());
  toggle.SetIsOn(true);
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(check.enabled());
  toggle.interactable = false;
  Tap({540, 960});
  EXPECT_FALSE(toggle.isOn());
}

}  // namespace
}  // namespace lull::testing
