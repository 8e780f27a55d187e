// Canvas scaling, rect-transform placement (anchors, pivot, stretch, negative sizes), the two-way
// consistency of anchoredPosition and Transform.localPosition, and screen geometry after rotation
// and scale.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

using CanvasTest = UiTest;

TEST_F(CanvasTest, ScaleFactorAndRectFollowTheScreen) {
  struct Case {
    int w, h;
    float scale, width;
  };
  for (Case c :
       {Case{1080, 1920, 1920.f / 1136, 639}, Case{1136, 1136, 1, 1136}, Case{2048, 1536, 1536.f / 1136, 1514.6667f}}) {
    engine.device().screenWidth = c.w;
    engine.device().screenHeight = c.h;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h;
    Rect r = canvas->rect();
    EXPECT_NEAR(r.width, c.width, 1e-3) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.height, 1136);
    EXPECT_NEAR(r.x, -c.width / 2, 1e-3);
    EXPECT_FLOAT_EQ(r.y, -568);
  }
  EXPECT_NEAR(1920.f / 1136, 1.6901f, 1e-4);
}

TEST_F(CanvasTest, CanvasUnitsMapToScreenPixelsAndWorldPositionsArePixels) {
  SceneObject& e = Element("E", nullptr, {100, 50}, {100, -200});
  Start();
  const float s = 1920.f / 1136;
  // World positions below the canvas are screen pixels.
  Vec3 world = e.transform().position();
  EXPECT_NEAR(world.x, 540 + 100 * s, 1e-3);
  EXPECT_NEAR(world.y, 960 - 200 * s, 1e-3);
  Vec2 c = UiSystem::ScreenCenterOf(e);
  EXPECT_NEAR(c.x, world.x, 1e-3);
  EXPECT_NEAR(c.y, world.y, 1e-3);
  Vec2 back = canvas->ScreenToCanvas(c);
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, -200, 1e-3);
}

// Anchors and pivot against the rect and the pivot's place in a 400 × 200 parent.
TEST_F(CanvasTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;      // expected local rect
    Vec2 localPos;  // expected pivot position relative to the parent's centre
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {10, 20}, {-50, -20, 100, 40}, {10, 20}},
      {"top edge", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 40}, {0, -5}, {-50, -40, 100, 40}, {0, 95}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 5}, {0, 0, 30, 30}, {-195, -95}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80, 380, 160}, {0, 0}},
      {"stretch wider than the parent",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-500, -10},
       {0, 0},
       {50, -95, -100, 190},
       {0, 0}},
      {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 10}, {-200, 0, 400, 30}, {0, 10}},
  };
  SceneObject& parent = Element("Parent", nullptr, {400, 200});
  for (const Case& c : cases) {
    SceneObject& o = scene->CreateObject(c.name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rt.rect(), c.rect) << c.name;
    EXPECT_NEAR(o.transform().localPosition.x, c.localPos.x, 1e-4) << c.name;
    EXPECT_NEAR(o.transform().localPosition.y, c.localPos.y, 1e-4) << c.name;
  }
}

TEST_F(CanvasTest, NegativeSizeFromStretchAnchorsCanBeRead) {
  SceneObject& panel = Element("Panel", nullptr, {300, 300});
  SceneObject& inner = scene->CreateObject("Inner", &panel);
  auto& rt = inner.AddComponent<RectTransform>();
  rt.Stretch({200, 0}, {-200, 0});  // 200-unit insets on both sides of a 300-unit parent
  Start();
  EXPECT_FLOAT_EQ(rt.rect().width, -100);
  EXPECT_FLOAT_EQ(rt.rect().height, 300);
  Rt(panel).sizeDelta.x = 400;
  EXPECT_FLOAT_EQ(rt.rect().width, 0);
}

TEST_F(CanvasTest, LocalPositionAndAnchoredPositionFollowEachOther) {
  SceneObject& parent = Element("Parent", nullptr, {400, 1136});
  SceneObject& marker = scene->CreateObject("Marker", &parent);
  auto& rt = marker.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 1};  // hangs from the parent's top edge
  rt.sizeDelta = {20, 20};
  Start();
  EXPECT_FLOAT_EQ(marker.transform().localPosition.y, 568);  // anchoredPosition 0 at the top edge

  // A direct write of the local y (canvas units from the parent's pivot) is taken up.
  marker.transform().localPosition.y = -100;
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -668);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().x, 0);

  // Written the other way, the local position follows at once.
  rt.SetAnchoredPosition({30, -10});
  EXPECT_FLOAT_EQ(marker.transform().localPosition.x, 30);
  EXPECT_FLOAT_EQ(marker.transform().localPosition.y, 558);

  // The parent grows: the anchored position is kept and the local position moves with the top edge.
  Rt(parent).sizeDelta.y = 1336;
  Frame();
  EXPECT_FLOAT_EQ(marker.transform().localPosition.y, 658);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -10);

  // A write of only y keeps x and z untouched.
  marker.transform().localPosition.z = 3;
  marker.transform().localPosition.y = 0;
  Frame();
  EXPECT_FLOAT_EQ(marker.transform().localPosition.x, 30);
  EXPECT_FLOAT_EQ(marker.transform().localPosition.y, 0);
  EXPECT_FLOAT_EQ(marker.transform().localPosition.z, 3);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -668);
}

TEST_F(CanvasTest, WorldCornersApplyRotationAndScale) {
  SceneObject& e = Element("E", nullptr, {200, 100});
  Start();
  const float s = 1920.f / 1136;
  Vec3 c[4];
  Rt(e).GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 540 - 100 * s, 1e-3);
  EXPECT_NEAR(c[0].y, 960 - 50 * s, 1e-3);
  EXPECT_NEAR(c[2].x, 540 + 100 * s, 1e-3);
  EXPECT_NEAR(c[2].y, 960 + 50 * s, 1e-3);

  // A quarter turn counter-clockwise and a doubling: the bottom-left corner goes to the bottom-right.
  e.transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});
  e.transform().localScale = {2, 2, 1};
  Rt(e).GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 540 + 100 * s, 1e-2);
  EXPECT_NEAR(c[0].y, 960 - 200 * s, 1e-2);
  Rect sr = Rt(e).screenRect();
  EXPECT_NEAR(sr.width, 200 * s, 1e-2);
  EXPECT_NEAR(sr.height, 400 * s, 1e-2);
  // Hit geometry turns with it: a point above the centre, outside the unrotated rect, is inside now.
  EXPECT_TRUE(Rt(e).ContainsScreenPoint({540, 960 + 150 * s}));
  EXPECT_FALSE(Rt(e).ContainsScreenPoint({540 + 150 * s, 960}));
}

TEST_F(CanvasTest, AnElementMovedToAnotherParentMeasuresAgainstItAtOnce) {
  SceneObject& small = Element("Small", nullptr, {100, 100});
  SceneObject& large = Element("Large", nullptr, {500, 300});
  SceneObject& e = Element("E", &small);
  Rt(e).Stretch({10, 10}, {-10, -10});
  Start();
  EXPECT_EQ(Rt(e).rect().size(), (Vec2{80, 80}));
  EXPECT_EQ(Rt(e).canvas(), canvas);
  e.transform().SetParent(&large.transform());
  EXPECT_EQ(Rt(e).rect().size(), (Vec2{480, 280}));
  EXPECT_EQ(Rt(e).parentRect().size(), (Vec2{500, 300}));
  // Out of the canvas altogether: no parent rect and no canvas.
  e.transform().SetParent(nullptr);
  EXPECT_EQ(Rt(e).parentRect(), Rect{});
  EXPECT_EQ(Rt(e).canvas(), nullptr);
  // A canvas added above it places it again.
  SceneObject& holder = scene->CreateObject("Holder");
  e.transform().SetParent(&holder.transform());
  EXPECT_EQ(Rt(e).canvas(), nullptr);
  Canvas& c2 = holder.AddComponent<Canvas>();
  EXPECT_EQ(Rt(e).canvas(), &c2);
  EXPECT_EQ(Rt(e).parentRect(), c2.rect());
}

TEST_F(CanvasTest, HitsLandOnTurnedAndScaledElementsWhereTheyAreDrawn) {
  // A 200 x 40 bar turned a quarter and doubled inside a parent scaled by 1.5: on screen it stands
  // upright, 120 canvas units wide and 600 high.
  SceneObject& parent = Element("Parent", nullptr, {100, 100});
  parent.transform().localScale = {1.5f, 1.5f, 1};
  SceneObject& bar = Element("Bar", &parent, {200, 40});
  bar.AddComponent<Image>();
  bar.transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});
  bar.transform().localScale = {2, 2, 1};
  Start();
  struct Case {
    Vec2 canvasPoint;
    bool hit;
  } cases[] = {
      {{0, 0}, true},    {{0, 290}, true}, {{0, -290}, true}, {{55, 0}, true},   {{-55, 100}, true},
      {{0, 310}, false}, {{65, 0}, false}, {{-65, 0}, false}, {{150, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.canvasPoint.x << ", " << k.canvasPoint.y);
    EXPECT_EQ(ui().Raycast(Px(k.canvasPoint)) == &bar, k.hit);
  }
}

}  // namespace
}  // namespace lull::testing
