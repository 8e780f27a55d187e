// Keyboard focus: Tab walks the controls one sees in reading order and wraps, Shift-Tab walks back,
// Return and Space press buttons and flip toggles, the arrows step a slider on its grid, a hidden or
// disabled control and one outside the scope are passed over, a control below a scroll view's
// viewport is scrolled into it, and the ring is drawn exactly while the keyboard holds the focus.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

class FocusTest : public UiTest {
 protected:
  Button& MakeButton(const std::string& name, Vec2 pos, SceneObject* parent = nullptr, Vec2 size = {200, 80}) {
    SceneObject& o = Element(name, parent, size, pos);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Keys down for one frame, then up for one.
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) engine.input().SetKey(k, true);
    engine.input().SetMouse({0, 0, 0}, false);
    engine.Frame(kDt);
    engine.input().BeginFrame();
    for (Key k : keys) engine.input().SetKey(k, false);
    engine.Frame(kDt);
    engine.input().BeginFrame();
  }
  std::string Focused() {
    Selectable* s = ui().focus().focused();
    return s ? s->object().name() : "";
  }
  size_t DrawCount() {
    std::vector<UiDrawItem> items;
    ui().BuildDrawList(items);
    return items.size();
  }
  std::vector<std::string> clicks;
};

TEST_F(FocusTest, TabWalksInReadingOrderAndWraps) {
  // Built out of order: the walk follows the screen, top row first, left to right within a row
  // (a row: centres closer than half a box), whatever the hierarchy's order.
  MakeButton("bottom", {0, -300});
  MakeButton("top right", {250, 300});
  MakeButton("top left", {-250, 310});
  MakeButton("middle", {0, 0});
  Start();
  const char* forward[] = {"top left", "top right", "middle", "bottom", "top left"};
  for (const char* want : forward) {
    Keys({Key::Tab});
    EXPECT_EQ(Focused(), want);
  }
  const char* backward[] = {"bottom", "middle"};
  for (const char* want : backward) {
    Keys({Key::Shift, Key::Tab});
    EXPECT_EQ(Focused(), want);
  }
}

TEST_F(FocusTest, ControlsOneCannotSeeOrUseArePassedOver) {
  MakeButton("first", {0, 300});
  Button& disabled = MakeButton("disabled", {0, 150});
  disabled.interactable = false;
  SceneObject& faded = Element("faded group", nullptr, {400, 100}, {0, 0});
  faded.AddComponent<CanvasGroup>().alpha = 0;
  MakeButton("in faded group", {0, 0}, &faded);
  SceneObject& gone = Element("inactive", nullptr, {400, 100}, {0, -150});
  MakeButton("in inactive", {0, 0}, &gone);
  gone.SetActive(false);
  MakeButton("last", {0, -300});
  Start();
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "first");
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "last");
}

TEST_F(FocusTest, TheScopeKeepsTheWalkOnOnePage) {
  SceneObject& menu = Element("menu", nullptr, {1000, 400}, {0, 300});
  SceneObject& stats = Element("stats", nullptr, {1000, 400}, {0, -300});
  MakeButton("menu button", {0, 0}, &menu);
  MakeButton("stats button", {-200, 0}, &stats);
  MakeButton("stats other", {200, 0}, &stats);
  std::vector<SceneObject*> scope{&stats};
  ui().focus().SetScope(scope);
  Start();
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "stats button");
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "stats other");
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "stats button");
}

TEST_F(FocusTest, ReturnAndSpacePressAndArrowsStepOnTheGrid) {
  MakeButton("button", {0, 400});
  SceneObject& to = Element("toggle", nullptr, {120, 80}, {0, 200});
  to.AddComponent<Image>();
  auto& toggle = to.AddComponent<Toggle>();
  SceneObject& so = Element("slider", nullptr, {600, 60}, {0, 0});
  so.AddComponent<Image>();
  auto& slider = so.AddComponent<Slider>();
  slider.SetValueWithoutNotify(0.53f);  // where a drag left it, between two steps
  SceneObject& wo = Element("whole", nullptr, {600, 60}, {0, -200});
  wo.AddComponent<Image>();
  auto& whole = wo.AddComponent<Slider>();
  whole.minValue = 1;
  whole.maxValue = 31;
  whole.wholeNumbers = true;
  whole.SetValueWithoutNotify(10);
  Start();

  // Nothing happens to a control the keyboard has not focused.
  Keys({Key::Return});
  EXPECT_TRUE(clicks.empty());

  Keys({Key::Tab});
  Keys({Key::Return});
  Keys({Key::Space});
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));

  Keys({Key::Tab});
  ASSERT_TRUE(toggle.isOn());
  Keys({Key::Space});
  EXPECT_FALSE(toggle.isOn());
  Keys({Key::Return});
  EXPECT_TRUE(toggle.isOn());

  struct Step {
    Key key;
    float want;
  };
  Keys({Key::Tab});
  for (const Step& s : {Step{Key::Right, 0.6f}, Step{Key::Right, 0.7f}, Step{Key::Left, 0.6f}, Step{Key::Down, 0.5f},
                        Step{Key::Up, 0.6f}}) {
    Keys({s.key});
    EXPECT_FLOAT_EQ(slider.value(), s.want);
  }
  for (int i = 0; i < 12; ++i) Keys({Key::Right});
  EXPECT_FLOAT_EQ(slider.value(), 1) << "the end holds";

  Keys({Key::Tab});
  for (const Step& s : {Step{Key::Right, 11}, Step{Key::Left, 10}, Step{Key::Left, 9}}) {
    Keys({s.key});
    EXPECT_FLOAT_EQ(whole.value(), s.want);
  }
  EXPECT_FLOAT_EQ(slider.value(), 1) << "only the focused slider moves";
}

TEST_F(FocusTest, TheRingShowsWhileTheKeyboardHoldsTheFocus) {
  Button& a = MakeButton("a", {0, 300});
  MakeButton("b", {0, -300});
  Start();
  const size_t plain = DrawCount();
  Keys({Key::Tab});
  EXPECT_TRUE(ui().focus().ringShown());
  EXPECT_EQ(DrawCount(), plain + 8) << "a light ring inside a dark one, four sides each";
  // A press with the pointer elsewhere takes the focus away, and the ring with it.
  Tap(Px({400, 0}));
  EXPECT_FALSE(ui().focus().ringShown());
  EXPECT_EQ(DrawCount(), plain);
  // The ring goes with a control that goes away.
  Keys({Key::Tab});
  ASSERT_EQ(Focused(), "a");
  a.object().SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(DrawCount(), plain - 1);
}

TEST_F(FocusTest, AControlBelowTheViewportIsScrolledIntoIt) {
  // A screen-high scroll view whose content runs two screens down, a button near its end.
  SceneObject& view = Element("view");
  Rt(view).Stretch();
  view.AddComponent<Image>();
  auto& scroll = view.AddComponent<ScrollRect>();
  SceneObject& content = Element("content", &view);
  RectTransform& crt = Rt(content);
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.sizeDelta = {0, 2 * Canvas::kReferenceHeight};
  crt.SetAnchoredPosition({0, 0});
  scroll.content = &crt;
  Button& far = MakeButton("far", {0, 0}, &content);
  RectTransform& frt = Rt(far.object());
  frt.anchorMin = frt.anchorMax = {0.5f, 0};
  frt.SetAnchoredPosition({0, 200});
  Start();
  ASSERT_LT(frt.screenRect().yMax(), 0) << "the button starts below the screen";
  Keys({Key::Tab});
  ASSERT_EQ(Focused(), "far");
  const Rect box = frt.screenRect();
  EXPECT_GE(box.yMin(), 0);
  EXPECT_LE(box.yMax(), 1920);
}

}  // namespace
}  // namespace lull::testing
