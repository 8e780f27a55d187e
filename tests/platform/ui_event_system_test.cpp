// The event system: hit testing (topmost first, pass-through images and filters, groups that do not
// block), clicks, drags handed to the scroll view above a control, and the current selection.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raycast_filter.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

// A picture that is drawn but never catches the pointer.
class PassThroughImage : public Image {
 public:
  bool IsRaycastLocationValid(Vec2) const override { return false; }
};

// Refuses the left half of its object.
class RightHalfOnly : public Component, public RaycastFilter {
  LULL_COMPONENT(RightHalfOnly)
 public:
  bool IsRaycastLocationValid(Vec2 p) const override { return p.x >= GetComponent<RectTransform>()->screenCenter().x; }
};

class EventSystemTest : public UiTest {
 protected:
  // A button of 300 × 100 units centred at `pos`, counting its clicks.
  Button& MakeButton(const char* name, Vec2 pos, SceneObject* parent = nullptr) {
    SceneObject& o = Element(name, parent, {300, 100}, pos);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener([this, &b] { clicked.push_back(&b); });
    return b;
  }
  std::vector<Button*> clicked;
};

TEST_F(EventSystemTest, APressThroughAPassThroughImageReachesTheButtonBehind) {
  Button& button = MakeButton("Button", {0, 0});
  SceneObject& cover = Element("Cover", nullptr, {600, 600});
  auto& pic = cover.AddComponent<PassThroughImage>();
  Start();
  Vec2 centre = UiSystem::ScreenCenterOf(button.object());
  EXPECT_EQ(ui().Raycast(centre), &button.object());
  Tap(centre);
  EXPECT_EQ(clicked, std::vector<Button*>{&button});

  // The same cover as a plain image swallows the press.
  pic.SetEnabled(false);
  cover.AddComponent<Image>();
  Frame();
  EXPECT_EQ(ui().Raycast(centre), &cover);
  Tap(centre);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(EventSystemTest, HitTestSkipsWhatDoesNotTakeThePointer) {
  Button& button = MakeButton("Button", {0, 0});
  SceneObject& cover = Element("Cover", nullptr, {600, 600});
  auto& img = cover.AddComponent<Image>();
  auto& group = cover.AddComponent<CanvasGroup>();
  Start();
  Vec2 centre = UiSystem::ScreenCenterOf(button.object());
  struct Case {
    const char* what;
    std::function<void()> set, reset;
  };
  const Case cases[] = {
      {"raycastTarget off", [&] { img.raycastTarget = false; }, [&] { img.raycastTarget = true; }},
      {"graphic disabled", [&] { img.SetEnabled(false); }, [&] { img.SetEnabled(true); }},
      {"object inactive", [&] { cover.SetActive(false); }, [&] { cover.SetActive(true); }},
      {"group not blocking", [&] { group.blocksRaycasts = false; }, [&] { group.blocksRaycasts = true; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui().Raycast(centre), &cover) << c.what;
    c.set();
    Frame();
    EXPECT_EQ(ui().Raycast(centre), &button.object()) << c.what;
    c.reset();
    Frame();
  }
  // A group that is invisible but still blocks keeps catching the pointer.
  group.alpha = 0;
  EXPECT_EQ(ui().Raycast(centre), &cover);
}

TEST_F(EventSystemTest, ARaycastFilterRefusesPartOfItsObject) {
  Button& below = MakeButton("Below", {0, 0});
  Button& above = MakeButton("Above", {0, 0});
  above.object().AddComponent<RightHalfOnly>();
  Start();
  Vec2 c = UiSystem::ScreenCenterOf(above.object());
  EXPECT_EQ(ui().Raycast(c + Vec2{50, 0}), &above.object());
  EXPECT_EQ(ui().Raycast(c - Vec2{50, 0}), &below.object());
  EXPECT_EQ(ui().Raycast(c + Vec2{1000, 0}), nullptr);
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  Button& first = MakeButton("First", {0, 0});
  Button& second = MakeButton("Second", {0, 0});
  SceneObject& topObj = scene->CreateObject("Top");
  topObj.AddComponent<Canvas>().sortOrder = 5;
  SceneObject& badge = Element("Badge", &topObj, {50, 50}, {100, 0});
  badge.AddComponent<Image>();
  Start();
  Vec2 c = UiSystem::ScreenCenterOf(first.object());
  EXPECT_EQ(ui().Raycast(c), &second.object());
  EXPECT_EQ(ui().Raycast(UiSystem::ScreenCenterOf(badge)), &badge);
  Tap(c);
  EXPECT_EQ(clicked, std::vector<Button*>{&second});
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameControl) {
  Button& a = MakeButton("A", {0, 200});
  Button& b = MakeButton("B", {0, -200});
  Start();
  Vec2 pa = UiSystem::ScreenCenterOf(a.object()), pb = UiSystem::ScreenCenterOf(b.object());
  Drag(pa, pb, 5);
  EXPECT_TRUE(clicked.empty());
  // Moving around on the control and releasing on it still clicks.
  Drag(pa, pa + Vec2{60, 20}, 5);
  EXPECT_EQ(clicked, std::vector<Button*>{&a});
  // A press on the text child of a button is a press on the button.
  auto& label = Element("Label", &b.object(), {200, 60}).AddComponent<Text>();
  label.SetText("B");
  Frame();
  EXPECT_EQ(ui().Raycast(pb), &label.object());
  Tap(pb);
  EXPECT_EQ(clicked, (std::vector<Button*>{&a, &b}));
  // A non-interactable button takes the press but does nothing, also through a group.
  b.object().AddComponent<CanvasGroup>().interactable = false;
  Frame();
  Tap(pb);
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(EventSystemTest, AVerticalDragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
  SceneObject& view = Element("View");
  Rt(view).Stretch();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.inertia = false;
  SceneObject& content = Element("Content", &view, {0, 2272});
  Rt(content).anchorMin = {0, 1};
  Rt(content).anchorMax = {1, 1};
  Rt(content).pivot = {0.5f, 1};
  scroll.content = &Rt(content);
  Button& button = MakeButton("Button", {0, -300}, &content);
  SceneObject& sliderObj = Element("Slider", &content, {600, 60}, {0, -600});
  sliderObj.AddComponent<Image>();
  auto& slider = sliderObj.AddComponent<Slider>();
  Start();
  Vec2 pb = UiSystem::ScreenCenterOf(button.object());
  Drag(pb, pb + Vec2{0, 300}, 10, false);
  EXPECT_TRUE(ui().isDragging());
  EXPECT_LT(scroll.verticalNormalizedPosition(), 0.99f);
  EXPECT_FALSE(button.isPressed());
  Mouse(pb + Vec2{0, 300}, false);
  EXPECT_TRUE(clicked.empty());
  // A slider keeps the horizontal drags that start on it; the content does not move.
  scroll.SetVerticalNormalizedPosition(1);
  Frame();
  Vec2 ps = UiSystem::ScreenCenterOf(sliderObj);
  Drag(ps - Vec2{200, 0}, ps + Vec2{200, 0}, 10);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-5);
  EXPECT_NEAR(slider.value(), 0.5f + 200 / (1920.f / 1136) / 600, 1e-4);
  // A vertical drag starting on the slider scrolls the view.
  Drag(ps, ps + Vec2{0, 300}, 10);
  EXPECT_LT(scroll.verticalNormalizedPosition(), 0.99f);
}

TEST_F(EventSystemTest, SelectionFollowsPressesOnControls) {
  Button& button = MakeButton("Button", {0, 200});
  SceneObject& toggleObj = Element("Toggle", nullptr, {100, 100}, {0, -200});
  toggleObj.AddComponent<Image>();
  auto& toggle = toggleObj.AddComponent<Toggle>();
  SceneObject& backdrop = Element("Backdrop", nullptr, {100, 100}, {300, 0});
  backdrop.AddComponent<Image>();
  Start();
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
  Vec2 pb = UiSystem::ScreenCenterOf(button.object());
  Mouse(pb, true);
  EXPECT_EQ(ui().currentSelectedGameObject(), &button.object());
  EXPECT_TRUE(ui().IsPointerOverGameObject());
  Mouse(pb, false);
  Tap(UiSystem::ScreenCenterOf(toggleObj));
  EXPECT_EQ(ui().currentSelectedGameObject(), &toggleObj);
  EXPECT_FALSE(toggle.isOn());
  // A press on something that is not a control, or on nothing, clears the selection.
  Mouse(UiSystem::ScreenCenterOf(backdrop), true);
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
  Mouse(UiSystem::ScreenCenterOf(backdrop), false);
  Tap(pb);
  Mouse({5, 5}, true);
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(ui().IsPointerOverGameObject());
  Mouse({5, 5}, false);
  // A selected control that goes away leaves no selection behind.
  Tap(pb);
  button.object().SetActive(false);
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, OnlyTheFirstTouchIsThePointer) {
  Button& a = MakeButton("A", {0, 200});
  Button& b = MakeButton("B", {0, -200});
  Start();
  Vec2 pa = UiSystem::ScreenCenterOf(a.object()), pb = UiSystem::ScreenCenterOf(b.object());
  auto touches = [&](std::initializer_list<Touch> t) {
    engine.input().BeginFrame();
    engine.input().SetTouches(std::vector<Touch>(t));
    Frame();
  };
  touches({{0, pa, {}, TouchPhase::Began}});
  touches({{0, pa, {}, TouchPhase::Stationary}, {1, pb, {}, TouchPhase::Began}});
  touches({{0, pa, {}, TouchPhase::Stationary}, {1, pb, {}, TouchPhase::Ended}});
  EXPECT_TRUE(clicked.empty());
  touches({{0, pa, {}, TouchPhase::Ended}});
  EXPECT_EQ(clicked, std::vector<Button*>{&a});
  // The first finger lifting while a second stays: the second never becomes a press.
  touches({{0, pb, {}, TouchPhase::Began}});
  touches({{0, pb, {}, TouchPhase::Stationary}, {1, pa, {}, TouchPhase::Began}});
  touches({{0, pb, {}, TouchPhase::Ended}, {1, pa, {}, TouchPhase::Stationary}});
  touches({{1, pa, {}, TouchPhase::Stationary}});
  touches({{1, pa, {}, TouchPhase::Ended}});
  EXPECT_EQ(clicked, (std::vector<Button*>{&a, &b}));
  // A cancelled touch releases without a click.
  touches({{0, pa, {}, TouchPhase::Began}});
  touches({{0, pa, {}, TouchPhase::Canceled}});
  EXPECT_EQ(clicked.size(), 2u);
}

}  // namespace
}  // namespace lull::testing
