// The draw list the renderer consumes: draw order, group opacity, what is left out, screen quads
// after rotation and scale, text parameters, and no allocation once the frame is steady.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

// Builds small UI scenes and checks the list of draw items made from them. Each test creates its
// elements first, calls Start, then has BuildDrawList fill the shared items vector and compares
// the result with values worked out by hand. Items are looked up by the graphic they came from, or
// compared as a whole sequence where order matters. Component fields may change between two builds
// without a frame in between, because a build reads their current values.
class DrawListTest : public UiTest {
 protected:
  // Returns the first item made from g, or null when the list has none, which is how the tests
  // detect a graphic that was left out. The pointer refers into items, so look it up again after
  // another build.
  const UiDrawItem* Find(const Graphic* g) const {
    for (const UiDrawItem& it : items)
      if (it.graphic == g) return &it;
    return nullptr;
  }
  std::vector<UiDrawItem> items;
};

TEST_F(DrawListTest, NestedGroupsMultiplyTheirAlphaIntoTheText) {
  SceneObject& outer = Element("Outer", nullptr, {600, 600});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& inner = Element("Inner", &outer, {400, 400});
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  SceneObject& label = Element("Label", &inner, {300, 60});
  auto& text = label.AddComponent<Text>();
  text.SetText("Quiet");
  text.SetColor({1, 1, 1, 0.8f});
  Start();
  ui().BuildDrawList(items);
  const UiDrawItem* it = Find(&text);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->kind, UiDrawKind::Text);
  // The text's own alpha is multiplied by both groups: 0.8 × 0.5 × 0.5 = 0.2. Red stays at 1, so
  // the fade touches alpha alone.
  EXPECT_FLOAT_EQ(it->color.a, 0.8f * 0.25f);
  EXPECT_FLOAT_EQ(it->color.r, 1);

  // A group that ignores its parents starts again from its own alpha.
  innerGroup.ignoreParentGroups = true;
  ui().BuildDrawList(items);
  EXPECT_FLOAT_EQ(Find(&text)->color.a, 0.8f * 0.5f);
  // A disabled group has no effect.
  innerGroup.ignoreParentGroups = false;
  innerGroup.SetEnabled(false);
  ui().BuildDrawList(items);
  // The expected 0.4 is the same as before but comes from the other group: now outer supplies the
  // 0.5 and inner is skipped.
  EXPECT_FLOAT_EQ(Find(&text)->color.a, 0.8f * 0.5f);
}

TEST_F(DrawListTest, HierarchyOrderAndCanvasSortOrderDecideWhatIsOnTop) {
  auto& back = Element("Back").AddComponent<Image>();
  SceneObject& front = Element("Front");
  auto& frontImage = front.AddComponent<Image>();
  auto& child = Element("Child", &front).AddComponent<Image>();
  SceneObject& overlayObj = scene->CreateObject("Overlay");
  auto& overlay = overlayObj.AddComponent<Canvas>();
  overlay.sortOrder = 1;
  auto& onTop = Element("OnTop", &overlayObj).AddComponent<Image>();
  // Created first, but sorted below the main canvas.
  SceneObject& underObj = scene->CreateObject("Under");
  underObj.AddComponent<Canvas>().sortOrder = -1;
  auto& under = Element("UnderImage", &underObj).AddComponent<Image>();
  Start();
  ui().BuildDrawList(items);
  std::vector<const Graphic*> order;
  for (const UiDrawItem& it : items) order.push_back(it.graphic);
  // Canvases go from the lowest sortOrder to the highest, and inside one canvas a parent comes
  // before its child and siblings follow creation order. Comparing whole vectors also fails on an
  // extra or missing item.
  EXPECT_EQ(order, (std::vector<const Graphic*>{&under, &back, &frontImage, &child, &onTop}));
}

TEST_F(DrawListTest, HiddenThingsAreLeftOut) {
  auto& disabled = Element("Disabled").AddComponent<Image>();
  disabled.SetEnabled(false);
  SceneObject& inactive = Element("Inactive");
  auto& underInactive = Element("Child", &inactive).AddComponent<Image>();
  inactive.SetActive(false);
  auto& transparent = Element("Transparent").AddComponent<Image>();
  transparent.SetColor({1, 1, 1, 0});
  SceneObject& faded = Element("Faded");
  faded.AddComponent<CanvasGroup>().alpha = 0;
  auto& inFaded = Element("InFaded", &faded).AddComponent<Image>();
  auto& shown = Element("Shown").AddComponent<Image>();
  Start();
  ui().BuildDrawList(items);
  EXPECT_EQ(Find(&disabled), nullptr);
  EXPECT_EQ(Find(&underInactive), nullptr);
  EXPECT_EQ(Find(&transparent), nullptr);
  EXPECT_EQ(Find(&inFaded), nullptr);
  EXPECT_NE(Find(&shown), nullptr);
  // With five images in the scene, a size of one also rules out stray items that the lookups above
  // would not notice.
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(DrawListTest, QuadsAreScreenPixelsAfterRotationAndScale) {
  SceneObject& arrow = Element("Arrow", nullptr, {100, 40}, {0, -500});
  auto& img = arrow.AddComponent<Image>();
  img.shape = ImageShape::Arrow;
  img.thickness = 6;
  arrow.transform().localRotation = Quat::AngleAxis(-90, {0, 0, 1});
  // Scaling turns the half extents 50 × 20 into 75 × 30 before the rotation swaps the axes.
  arrow.transform().localScale = {1.5f, 1.5f, 1};
  Start();
  ui().BuildDrawList(items);
  const UiDrawItem* it = Find(&img);
  ASSERT_NE(it, nullptr);
  // Pixels per canvas unit, about 1.690. The centre is therefore at y = 960 - 845.07 = 114.93
  // pixels, with y growing upwards.
  const float s = 1920.f / 1136;
  Vec2 centre{540, 960 - 500 * s};
  // A quarter turn clockwise: the rect's bottom-left corner (-75, -30) lands at (-30, 75).
  EXPECT_NEAR(it->corners[0].x, centre.x - 30 * s, 1e-2);
  EXPECT_NEAR(it->corners[0].y, centre.y + 75 * s, 1e-2);
  // The opposite corner (75, 30) turns to (30, -75). Its y is about 114.93 - 126.76 = -11.83,
  // below the screen edge, so corners are expected unclipped.
  EXPECT_NEAR(it->corners[2].x, centre.x + 30 * s, 1e-2);
  EXPECT_NEAR(it->corners[2].y, centre.y - 75 * s, 1e-2);
  EXPECT_EQ(it->shape, ImageShape::Arrow);
  EXPECT_FLOAT_EQ(it->thickness, 6);
  // Size and thickness stay in the element's own units, and pixelsPerUnit leaves out the local
  // scale of 1.5; that scale shows up in the corners.
  EXPECT_EQ(it->rectSize, (Vec2{100, 40}));
  EXPECT_FLOAT_EQ(it->pixelsPerUnit, s);
}

TEST_F(DrawListTest, TextItemsCarryWhatTheRendererNeeds) {
  SceneObject& label = Element("Label", nullptr, {300, 80});
  auto& text = label.AddComponent<Text>();
  text.SetText("Pause length");
  text.SetFontSize(40);
  text.SetAlignment(TextAnchor::MiddleCenter);
  SceneObject& rawObj = Element("Raw");
  auto& raw = rawObj.AddComponent<RawImage>();
  // The rect is x, y, width, height, so this selects the horizontal range 0.25 to 0.75 at full
  // height.
  raw.uvRect = {0.25f, 0, 0.5f, 1};
  Start();
  ui().BuildDrawList(items);
  const UiDrawItem* t = Find(&text);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->string, "Pause length");
  EXPECT_EQ(t->text, &text);
  EXPECT_EQ(t->font, &text.resolvedFont());
  EXPECT_EQ(t->pixelSize, 68);  // 40 × 1.690…
  // The wrap width remains in canvas units, unlike pixelSize, which is already in whole screen
  // pixels.
  EXPECT_FLOAT_EQ(t->wrapWidth, 300);
  EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(t->version, text.version());
  EXPECT_NE(t->font->Handle(t->fontStyle, t->pixelSize), nullptr);
  const UiDrawItem* r = Find(&raw);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, UiDrawKind::RawImage);
  EXPECT_EQ(r->uvRect, (Rect{0.25f, 0, 0.5f, 1}));
}

}  // namespace
}  // namespace lull::testing
