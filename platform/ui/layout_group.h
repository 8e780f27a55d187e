// Places and sizes its active children in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup) inside its own rect, from the children's min, preferred and flexible sizes.
// The UI pass runs it every frame before drawing and hit testing; RebuildNow does it at once (after
// a text or a LayoutElement changed and a size is read in the same frame). Children it places get
// anchors at the group's top-left corner. Surface: padding, spacing, childAlignment,
// childControlWidth/Height, childForceExpandWidth/Height, RebuildNow, Sizes, ElementSizes.
#pragma once

#include <vector>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/ui/text_anchor.h"

namespace lull {

class RectTransform;
class SceneObject;

// Space kept free inside a rect's edges, canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// What a layout reads of an element along one axis, canvas units (flexible is a weight).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;                                  // between neighbours along the group's direction
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where children sit when they leave room over
  bool childControlWidth = true;                      // the group sets the children's widths (else keeps them)
  bool childControlHeight = true;
  bool childForceExpandWidth = true;  // children share leftover width as if flexible
  bool childForceExpandHeight = true;

  // Arranges the children for the current rect now, and nested groups below them.
  void RebuildNow();
  // The group's own sizes along an axis (0 = x, 1 = y), from its children and padding.
  LayoutSizes Sizes(int axis) const;
  // An element's sizes along an axis: its LayoutElement where set, else its content
  // (a nested group, a text), else 0.
  static LayoutSizes ElementSizes(const SceneObject& o, int axis);

  void Inspect(Inspector& in) override;
  // Tells the UI pass that this branch is laid out again.
  void OnActivate() override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  friend class UiSystem;
  // Places the children along one axis inside `rect` (this element's rect, local space). A whole
  // tree is laid out along x first and then along y, because a text's preferred height depends on
  // the width its own group gives it.
  void ArrangeAxis(const Rect& rect, int axis);
  template <class F> void ForEachChild(F&& f) const;
  LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
  // Sizes, and each counted child's own sizes into `each` when given (in ForEachChild's order).
  LayoutSizes Total(int axis, std::vector<LayoutSizes>* each) const;
  static void ArrangeBelow(SceneObject& o, const Rect& rect, int axis);

  bool vertical_;
  std::vector<LayoutSizes> childSizes_;  // ArrangeAxis's scratch: reused, so a steady frame allocates nothing
};

}  // namespace lull
