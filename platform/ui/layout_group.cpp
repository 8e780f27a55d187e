/*
 * Measures and places children one axis at a time. Measuring climbs the tree: Total sums or takes
 * the largest of what ChildSizes reports, and ElementSizes asks a nested group for its own Sizes.
 * Arranging descends: ArrangeAxis writes the children's anchors, sizes and positions, then
 * ArrangeBelow hands the resulting rects to deeper groups. Both directions pick children through
 * ForEachChild, so the sizes kept in childSizes_ match the placed children by index.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

float& At(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

template <class F> void LayoutGroup::ForEachChild(F&& f) const {
  for (Transform* t : transform().children()) {
    SceneObject& o = t->object();
    if (o.isDestroyed() || !o.activeSelf()) continue;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) continue;
    const LayoutElement* le = o.GetComponent<LayoutElement>();
    // Only an enabled LayoutElement can take its object out of the layout.
    if (le && le->enabled() && le->ignoreLayout) continue;
    f(*rt);
  }
}

// An enabled group hides a text on the same object; the LayoutElement then overrides value by
// value.
LayoutSizes LayoutGroup::ElementSizes(const SceneObject& o, int axis) {
  LayoutSizes s;
  const LayoutGroup* g = o.GetComponent<LayoutGroup>();
  const Text* t = o.GetComponent<Text>();
  if (g && g->enabled()) s = g->Sizes(axis);
  else if (t && t->enabled())
    s.preferred = axis == 0 ? t->preferredWidth() : t->preferredHeight();
  if (const LayoutElement* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
    float mn = axis == 0 ? le->minWidth : le->minHeight;
    float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    // A negative value means "not set" and keeps the content's size; 0 is a real override.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Keeps min <= preferred, which the shrinking in ArrangeAxis relies on: a text 40 wide with
  // minWidth 60 ends up with preferred 60.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

LayoutSizes LayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = ElementSizes(child.object(), axis);
  } else {
    // A child that keeps its size can't shrink, so min equals preferred. Its sizeDelta is the full
    // size once place() has brought its anchors together.
    float size = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    s = {size, size, 0};
  }
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

LayoutSizes LayoutGroup::Sizes(int axis) const { return Total(axis, nullptr); }

// Along the group's direction sizes add up, across it the largest counts. Children preferring 50
// and 30, with spacing 10 and padding 5 + 5, give 50 + 30 + 10 + 10 = 100 along and 50 + 10 = 60
// across.
LayoutSizes LayoutGroup::Total(int axis, std::vector<LayoutSizes>* each) const {
  const bool main = (axis == 1) == vertical_;
  LayoutSizes out;
  int n = 0;
  if (each) each->clear();
  ForEachChild([&](const RectTransform& c) {
    LayoutSizes s = ChildSizes(c, axis);
    if (each) each->push_back(s);
    if (main) {
      out.min += s.min;
      out.preferred += s.preferred;
      out.flexible += s.flexible;
    } else {
      out.min = std::max(out.min, s.min);
      out.preferred = std::max(out.preferred, s.preferred);
      out.flexible = std::max(out.flexible, s.flexible);
    }
    ++n;
  });
  // There is one gap fewer than children; without the guard an empty group would subtract a
  // spacing.
  if (main && n > 1) {
    out.min += spacing * static_cast<float>(n - 1);
    out.preferred += spacing * static_cast<float>(n - 1);
  }
  float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  out.min += pad;
  out.preferred += pad;
  return out;
}

void LayoutGroup::ArrangeAxis(const Rect& rect, int axis) {
  const bool main = (axis == 1) == vertical_;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  const float padStart = axis == 0 ? padding.left : padding.top;
  const float inner = (axis == 0 ? rect.width : rect.height) - pad;
  // Positions run from the left edge along x and from the top edge down along y.
  Vec2 af = AnchorFraction(childAlignment);
  // Flipped on y because the free space is handed out from the top edge down.
  const float align = axis == 0 ? af.x : 1 - af.y;
  const Vec2 corner{rect.xMin(), rect.yMax()};

  auto place = [&](RectTransform& c, float pos, float size) {
    // With both anchors on the same corner the span between them is zero, so sizeDelta alone is
    // the size.
    At(c.anchorMin, axis) = axis == 0 ? 0.f : 1.f;
    At(c.anchorMax, axis) = axis == 0 ? 0.f : 1.f;
    if (control) At(c.sizeDelta, axis) = size;
    else
      size = At(c.sizeDelta, axis);
    float piv = axis == 0 ? c.pivot.x : c.pivot.y;
    // Distance to the pivot, negative on y because local y points up: pos 10, size 40 and pivot
    // 0.25 give -(10 + 40 * 0.75) = -40.
    float ap = axis == 0 ? pos + size * piv : -(pos + size * (1 - piv));
    At(c.anchored_, axis) = ap;
    Vec3& lp = c.transform().localPosition;
    float& l = axis == 0 ? lp.x : lp.y;
    l = (axis == 0 ? corner.x : corner.y) + ap;
    // Without this the next Sync would take the new localPosition for a write from outside.
    At(c.written_, axis) = l;
  };

  if (main) {
    // Placing a child changes only that child, so the sizes measured for the total still hold.
    LayoutSizes total = Total(axis, &childSizes_);
    // inner already excludes the padding, so it comes off the totals too; the spacing stays in.
    float totalMin = total.min - pad, totalPref = total.preferred - pad;
    float t = 1, extra = 0, surplus = 0;
    if (inner < totalPref) {
      // Too little room shrinks all children by the same fraction: min 100, preferred 200 and
      // inner 150 give t = 0.5. Below the minimum t stays 0 and the row runs past the end. Equal
      // totals would divide by zero, hence the test.
      t = totalPref > totalMin ? mathf::Clamp01((inner - totalMin) / (totalPref - totalMin)) : 0.f;
    } else if (total.flexible > 0) {
      // Room left per unit of weight: 100 units over weights 1 and 3 give 25 and 75. Only when
      // nobody is flexible does childAlignment get a surplus to distribute.
      extra = (inner - totalPref) / total.flexible;
    } else {
      surplus = inner - totalPref;
    }
    float pos = padStart + surplus * align;
    size_t i = 0;
    ForEachChild([&](RectTransform& c) {
      const LayoutSizes& s = childSizes_[i++];
      float size = mathf::LerpUnclamped(s.min, s.preferred, t) + extra * s.flexible;
      place(c, pos, size);
      pos += (control ? size : At(c.sizeDelta, axis)) + spacing;
    });
  } else {
    ForEachChild([&](RectTransform& c) {
      LayoutSizes s = ChildSizes(c, axis);
      // Across the direction a flexible child fills the inner size and others stop at it, but min
      // wins even if the child then overflows. With inner 100, size 60 and align 0.5 the child
      // starts 20 after the padding.
      float size =
          control ? std::max(s.min, std::min(inner, s.flexible > 0 ? inner : s.preferred)) : At(c.sizeDelta, axis);
      place(c, padStart + (inner - size) * align, size);
    });
  }
}

// Descends through elements without a group too, since one may sit deeper. Each group is arranged
// before its children are visited, because their rects follow from the sizes it has just written.
void LayoutGroup::ArrangeBelow(SceneObject& o, const Rect& rect, int axis) {
  for (Transform* t : o.transform().children()) {
    SceneObject& ch = t->object();
    if (ch.isDestroyed() || !ch.activeSelf()) continue;
    RectTransform* rt = ch.GetComponent<RectTransform>();
    if (!rt) continue;
    rt->Sync(rect);
    Rect r = rt->RectIn(rect);
    if (LayoutGroup* g = ch.GetComponent<LayoutGroup>(); g && g->enabled()) g->ArrangeAxis(r, axis);
    ArrangeBelow(ch, r, axis);
  }
}

void LayoutGroup::RebuildNow() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // The ancestors are brought up to date first; the rect then serves both passes, as arranging
  // changes only elements below this one.
  rt->SyncChain();
  Rect r = rt->rect();
  for (int axis = 0; axis < 2; ++axis) {
    ArrangeAxis(r, axis);
    ArrangeBelow(object(), r, axis);
  }
}

void LayoutGroup::OnActivate() {
  // Climbs to the top, past objects without a RectTransform, so that no ancestor's cleared flag
  // hides this group.
  for (SceneObject* o = &object(); o; o = o->parent())
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) rt->layoutBelow_ = true;
}

void LayoutGroup::Inspect(Inspector& in) {
  in.Field("spacing", spacing);
  in.Field("childControlWidth", childControlWidth);
  in.Field("childControlHeight", childControlHeight);
  in.Field("childForceExpandWidth", childForceExpandWidth);
  in.Field("childForceExpandHeight", childForceExpandHeight);
  in.Property("preferredWidth", Sizes(0).preferred);
  in.Property("preferredHeight", Sizes(1).preferred);
}

}  // namespace lull
