// The UI components through the inspector (the simulator's and scenarios' view): the documented
// fields read back, and writes go through the same paths as code, so they keep the components
// consistent (a written anchored position moves the Transform, a written value notifies).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/inspector.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

using InspectTest = UiTest;

// Runs the component's Inspect with a reading inspector, which gathers the fields into one JSON
// object. Write uses the same Inspect method, so both directions go through one field description.
nlohmann::json Read(Component& c, const Scene* s) {
  Inspector in = Inspector::Reader(s);
  c.Inspect(in);
  return in.out();
}

// Offers a single named value to Inspect. The result is true only if the component has a field of
// that name and accepted the value, so a misspelt name fails just like a rejected value.
bool Write(Component& c, const Scene* s, const char* name, const nlohmann::json& v) {
  Inspector in = Inspector::Writer(s, name, v);
  c.Inspect(in);
  return in.found() && in.error().empty();
}

TEST_F(InspectTest, FieldsReadBackAndWritesKeepComponentsConsistent) {
  SceneObject& label = Element("Label", nullptr, {200, 50});
  auto& text = label.AddComponent<Text>();
  auto& group = label.AddComponent<CanvasGroup>();
  SceneObject& sliderObj = Element("Slider", nullptr, {400, 40}, {0, -300});
  auto& slider = sliderObj.AddComponent<Slider>();
  // Differs from the 0.75 written later, so a callback that never fires is noticed.
  float notified = -1;
  slider.onValueChanged.AddListener([&](float v) { notified = v; });
  auto& toggle = Element("Toggle").AddComponent<Toggle>();
  auto& field = Element("Field").AddComponent<InputField>();
  SceneObject& view = Element("View");
  Rt(view).Stretch();
  auto& scroll = view.AddComponent<ScrollRect>();
  // The content is 2272 units tall in a view stretched over the 1136-unit canvas height, which
  // leaves 1136 units to scroll. Without that overflow a normalized position of 0.5 would have
  // nothing to act on.
  SceneObject& content = Element("Content", &view, {0, 2272});
  Rt(content).anchorMin = {0, 1};
  Rt(content).anchorMax = {1, 1};
  Rt(content).pivot = {0.5f, 1};
  scroll.content = &Rt(content);
  Start();

  ASSERT_TRUE(Write(text, scene, "text", "Hello"));
  EXPECT_EQ(text.text(), "Hello");
  ASSERT_TRUE(Write(text, scene, "color", nlohmann::json::array({1, 0, 0, 0.5})));
  // Exact comparison works because 0.5 has an exact float value.
  EXPECT_EQ(text.color(), (Color{1, 0, 0, 0.5f}));
  auto t = Read(text, scene);
  EXPECT_EQ(t["text"], "Hello");
  EXPECT_TRUE(t.contains("preferredWidth"));

  ASSERT_TRUE(Write(group, scene, "alpha", 0.25));
  EXPECT_FLOAT_EQ(group.alpha, 0.25f);

  auto& rt = Rt(label);
  ASSERT_TRUE(Write(rt, scene, "anchoredPosition", nlohmann::json::array({12, 34})));
  EXPECT_FLOAT_EQ(label.transform().localPosition.x, 12);
  EXPECT_FLOAT_EQ(label.transform().localPosition.y, 34);
  ASSERT_TRUE(Write(rt, scene, "localPosition", nlohmann::json::array({5, 6, 0})));
  // Checks the opposite direction: moving the Transform shows up in the anchored position. The
  // JSON library compares numbers by value, so the integers 5 and 6 match floats.
  EXPECT_EQ(Read(rt, scene)["anchoredPosition"], nlohmann::json::array({5, 6}));
  EXPECT_TRUE(Read(rt, scene).contains("sizeDelta"));

  ASSERT_TRUE(Write(slider, scene, "value", 0.75));
  EXPECT_FLOAT_EQ(notified, 0.75f);
  ASSERT_TRUE(Write(toggle, scene, "isOn", false));
  // A toggle starts switched on, so writing false is a real change.
  EXPECT_FALSE(toggle.isOn());
  ASSERT_TRUE(Write(field, scene, "text", "a@b.cd"));
  EXPECT_EQ(field.text(), "a@b.cd");
  ASSERT_TRUE(Write(scroll, scene, "verticalNormalizedPosition", 0.5));
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-5);
  // The position must agree whether it is asked of the component or read through the inspector.
  EXPECT_NEAR(Read(scroll, scene)["verticalNormalizedPosition"].get<float>(), 0.5f, 1e-5);
  // Writing another field leaves the position where it is.
  ASSERT_TRUE(Write(scroll, scene, "elasticity", 0.2));
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-5);
}

}  // namespace
}  // namespace lull::testing
