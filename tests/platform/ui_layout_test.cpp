// Layout groups: children placed top to bottom / left to right with padding and spacing, sizes from
// layout elements, texts and nested groups, leftover space shared by flexible weights or left by
// alignment, shrinking toward minimum sizes, and an immediate rebuild after a change.
#include <gtest/gtest.h>

#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

class LayoutTest : public UiTest {
 protected:
  SceneObject& Child(SceneObject& parent, const char* name, float prefW, float prefH, float flexW = -1,
                     float minW = -1) {
    SceneObject& o = Element(name, &parent);
    auto& le = o.AddComponent<LayoutElement>();
    le.preferredWidth = prefW;
    le.preferredHeight = prefH;
    le.flexibleWidth = flexW;
    le.minWidth = minW;
    return o;
  }
  // The child's rect edges in its parent's local space (the parent's pivot is its centre).
  static Rect InParent(SceneObject& o) {
    Rect r = Rt(o).rect();
    Vec3 p = o.transform().localPosition;
    return {p.x + r.x, p.y + r.y, r.width, r.height};
  }
};

TEST_F(LayoutTest, AColumnStacksChildrenFromTheTopWithPaddingAndSpacing) {
  SceneObject& col = Element("Column", nullptr, {400, 1000});
  auto& v = col.AddComponent<VerticalLayoutGroup>();
  v.padding = {10, 20, 30, 0};
  v.spacing = 5;
  v.childForceExpandHeight = false;
  v.childForceExpandWidth = false;
  v.childAlignment = TextAnchor::UpperCenter;
  SceneObject& a = Child(col, "A", 100, 50);
  SceneObject& b = Child(col, "B", 500, 70);  // wider than the room: clamped to it
  SceneObject& skipped = Child(col, "Skipped", 10, 10);
  skipped.GetComponent<LayoutElement>()->ignoreLayout = true;
  Rt(skipped).SetAnchoredPosition({123, 45});
  SceneObject& c = Child(col, "C", 100, 20);
  c.SetActive(false);
  Start();
  EXPECT_EQ(InParent(a), (Rect{-55, 500 - 30 - 50, 100, 50}));  // centred in the 370-unit inner width
  EXPECT_EQ(InParent(b), (Rect{-190, 500 - 30 - 50 - 5 - 70, 370, 70}));
  EXPECT_EQ(Rt(skipped).anchoredPosition(), (Vec2{123, 45}));
  EXPECT_FLOAT_EQ(v.Sizes(1).preferred, 30 + 50 + 5 + 70);
  EXPECT_FLOAT_EQ(v.Sizes(0).preferred, 10 + 500 + 20);
}

TEST_F(LayoutTest, ARowSharesLeftoverWidthByFlexibleWeightOrLeavesItToAlignment) {
  struct Case {
    const char* what;
    float rowWidth;
    bool forceExpand;
    float flexA, flexB;
    TextAnchor align;
    float ax, aw, bx, bw;  // expected left edges (from the row's left edge) and widths
  };
  const Case cases[] = {
      {"weights 1:3", 500, false, 1, 3, TextAnchor::UpperLeft, 0, 150, 150, 350},
      {"no flexible, centred", 500, false, 0, 0, TextAnchor::MiddleCenter, 100, 100, 200, 200},
      {"no flexible, right", 500, false, 0, 0, TextAnchor::UpperRight, 200, 100, 300, 200},
      {"force expand", 500, true, 0, 0, TextAnchor::UpperLeft, 0, 200, 200, 300},
      {"too narrow: toward min", 200, false, 1, 1, TextAnchor::UpperLeft, 0, 75, 75, 125},
  };
  for (const Case& c : cases) {
    SceneObject& row = Element(c.what, nullptr, {c.rowWidth, 100});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.childForceExpandWidth = c.forceExpand;
    h.childAlignment = c.align;
    SceneObject& a = Child(row, "A", 100, 40, c.flexA, 50);
    SceneObject& b = Child(row, "B", 200, 40, c.flexB, 50);
    h.RebuildNow();
    Rect ra = InParent(a), rb = InParent(b);
    EXPECT_NEAR(ra.x + c.rowWidth / 2, c.ax, 1e-3) << c.what;
    EXPECT_NEAR(ra.width, c.aw, 1e-3) << c.what;
    EXPECT_NEAR(rb.x + c.rowWidth / 2, c.bx, 1e-3) << c.what;
    EXPECT_NEAR(rb.width, c.bw, 1e-3) << c.what;
    EXPECT_NEAR(ra.height, 100, 1e-3) << c.what << ": the cross axis is expanded by default";
  }
}

TEST_F(LayoutTest, TextsAndNestedGroupsReportTheirPreferredSizes) {
  SceneObject& col = Element("Column", nullptr, {600, 800});
  auto& v = col.AddComponent<VerticalLayoutGroup>();
  v.childForceExpandHeight = false;
  SceneObject& row = Element("Row", &col);
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = false;  // an expanding child would make the whole row flexible
  h.spacing = 10;
  auto& shortText = Element("Short", &row).AddComponent<Text>();
  auto& longText = Element("Long", &row).AddComponent<Text>();
  for (Text* t : {&shortText, &longText}) t->SetFontSize(30);
  shortText.SetText("Easy");
  longText.SetText("Much more difficult");
  Start();
  EXPECT_NEAR(Rt(shortText.object()).rect().width, shortText.preferredWidth(), 1e-3);
  EXPECT_NEAR(Rt(longText.object()).rect().width, longText.preferredWidth(), 1e-3);
  EXPECT_GT(longText.preferredWidth(), 2 * shortText.preferredWidth());
  // The row is as tall as its texts' line, and the column puts it at its top.
  float line = shortText.preferredHeight();
  EXPECT_NEAR(Rt(row).rect().height, line, 1e-3);
  EXPECT_NEAR(h.Sizes(0).preferred, shortText.preferredWidth() + 10 + longText.preferredWidth(), 1e-3);
  EXPECT_NEAR(InParent(row).yMax(), 400, 1e-3);

  // A new text changes the layout as soon as it is rebuilt, in the same frame.
  longText.SetText("Hard");
  v.RebuildNow();
  EXPECT_NEAR(Rt(longText.object()).rect().width, longText.preferredWidth(), 1e-3);
  EXPECT_LT(Rt(longText.object()).rect().width, 100);
}

TEST_F(LayoutTest, ALayoutElementOverridesWhatTheTextWouldNeed) {
  SceneObject& row = Element("Row", nullptr, {800, 100});
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.childForceExpandWidth = false;
  SceneObject& labelObj = Element("Label", &row);
  auto& label = labelObj.AddComponent<Text>();
  label.SetText("Minutes");
  auto& le = labelObj.AddComponent<LayoutElement>();
  Start();
  EXPECT_NEAR(Rt(labelObj).rect().width, label.preferredWidth(), 1e-3);
  le.preferredWidth = 333;  // the widest of several translations, measured elsewhere
  h.RebuildNow();
  EXPECT_FLOAT_EQ(Rt(labelObj).rect().width, 333);
  le.SetEnabled(false);
  Frame();  // the frame's own layout pass picks the change up too
  EXPECT_NEAR(Rt(labelObj).rect().width, label.preferredWidth(), 1e-3);
}

TEST_F(LayoutTest, GroupsThatArriveOrWakeInABranchWithoutOneLayItOutInTheirFirstFrame) {
  // The pass skips branches that held no group; a group that appears there must still be laid
  // out on both axes in the frame it goes live, however deep below the branch's top it sits.
  SceneObject& panel = Element("Panel", nullptr, {600, 600});
  SceneObject& holder = Element("Holder", &panel, {400, 300});
  SceneObject& a = Child(holder, "A", 50, 40, 1);
  SceneObject& b = Child(holder, "B", 50, 60, 1);
  SceneObject& sleeper = Element("Sleeper", &panel, {200, 200});
  SceneObject& sleeperChild = Child(sleeper, "S", 30, 30);
  auto& sleeping = sleeper.AddComponent<HorizontalLayoutGroup>();
  sleeping.childForceExpandWidth = false;
  sleeping.childForceExpandHeight = false;
  sleeping.SetEnabled(false);
  Start();
  Frame();
  EXPECT_EQ(Rt(a).rect().width, 100);  // untouched: the element's own size
  auto& row = holder.AddComponent<HorizontalLayoutGroup>();
  row.childForceExpandHeight = false;
  Frame();
  EXPECT_EQ(InParent(a), (Rect{-200, 150 - 40, 200, 40}));
  EXPECT_EQ(InParent(b), (Rect{0, 150 - 60, 200, 60}));
  EXPECT_EQ(Rt(sleeperChild).rect().size(), (Vec2{100, 100}));
  sleeping.SetEnabled(true);
  Frame();
  EXPECT_EQ(InParent(sleeperChild), (Rect{-100, 100 - 30, 30, 30}));
}

}  // namespace
}  // namespace lull::testing
