/*
 * Computes a UI element's rect on demand from its anchors and its parent's rect, and keeps its
 * position in two forms, anchored_ and the Transform's localPosition. A third copy, written_,
 * tells which of them changed last; Sync compares and reconciles them. Sizes never depend on
 * positions, so rect() needs no sync, but everything that uses a world matrix calls SyncChain
 * first. The hierarchy lookups behind this are cached in links_.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/inspector.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace lull {

const RectTransform::Links& RectTransform::links() const {
  const uint64_t version = object().scene().structureVersion();
  // The cached pointers hold only while the structure version stands still, so any change of
  // parents or components they depend on must raise it.
  if (links_.version == version) return links_;
  Links l;
  l.version = version;
  if (Canvas* own = GetComponent<Canvas>(); own && own->isRootCanvas()) l.drivenBy = own;
  if (const SceneObject* p = object().parent()) {
    l.parent = p->GetComponent<RectTransform>();
    if (!l.parent) l.parentCanvas = p->GetComponent<Canvas>();
  }
  // Doesn't stop at the first canvas: each one further up overwrites the last, leaving the
  // outermost.
  for (SceneObject* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) l.root = c;
  links_ = l;
  return links_;
}

Rect RectTransform::parentRect() const {
  const Links& l = links();
  if (l.parent) return l.parent->rect();
  if (l.parentCanvas) return l.parentCanvas->rect();
  return {};
}

// Stretched anchors across a parent 800 wide with sizeDelta.x -20 give a width of 780, and pivot
// 0.5 puts the left edge at -390.
Rect RectTransform::RectIn(const Rect& P) const {
  Vec2 size{(anchorMax.x - anchorMin.x) * P.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * P.height + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  if (const Canvas* c = links().drivenBy) return c->rect();
  return RectIn(parentRect());
}

// The pivot picks the point between the anchors: anchors 0.25 and 0.75 with pivot 0.5 give the
// fraction 0.5, which is x = 0 in a parent running from -400 to 400.
Vec2 RectTransform::ReferencePoint(const Rect& P) const {
  float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {P.x + ax * P.width, P.y + ay * P.height};
}

void RectTransform::Sync(const Rect& P) const {
  if (!drivenByCanvas()) SyncBelowCanvas(P);
}

void RectTransform::SyncBelowCanvas(const Rect& P) const {
  Vec3& lp = transform().localPosition;
  Vec2 ref = ReferencePoint(P);
  // The exact comparison works because written_ holds the very value stored last. With reference
  // 100 and anchored 20, x is 120; code writing 150 makes anchored 50. If instead the parent's
  // change moves the reference to 130, x follows to 150 and anchored stays 20. Each coordinate is
  // decided by itself.
  if (lp.x != written_.x) anchored_.x = lp.x - ref.x;
  if (lp.y != written_.y) anchored_.y = lp.y - ref.y;
  lp.x = ref.x + anchored_.x;
  lp.y = ref.y + anchored_.y;
  written_ = {lp.x, lp.y};
}

// Runs from the top down to this element, since its world matrix includes every ancestor's
// position. A root canvas ends the climb.
void RectTransform::SyncChain() const {
  const Links& l = links();
  if (l.drivenBy) {
    l.drivenBy->UpdateTransform();
    return;
  }
  if (l.parent) l.parent->SyncChain();
  else if (l.parentCanvas)
    l.parentCanvas->UpdateTransform();
  Sync(parentRect());
}

Vec2 RectTransform::anchoredPosition() const {
  if (!drivenByCanvas()) Sync(parentRect());
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchored_ = p;
  // For an element its canvas places, the value is only remembered and the Transform stays
  // untouched.
  if (drivenByCanvas()) return;
  Vec3& lp = transform().localPosition;
  Vec2 ref = ReferencePoint(parentRect());
  lp.x = ref.x + p.x;
  lp.y = ref.y + p.y;
  // Marks the position as reconciled; a direct localPosition write not yet taken up is dropped in
  // favour of p.
  written_ = {lp.x, lp.y};
}

Vec2 RectTransform::offsetMin() const {
  Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta.x * pivot.x, ap.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta.x * (1 - pivot.x), ap.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  // The size comes first because the pivot's place is computed from it: offsets of 10 and -10 give
  // sizeDelta -20 and, with pivot 0.5, position 10 - 10 = 0.
  sizeDelta = max - min;
  SetAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::Stretch(Vec2 min, Vec2 max) {
  // Anchors must be set before the offsets, as SetAnchoredPosition derives localPosition from
  // them.
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsets(min, max);
}

void RectTransform::GetWorldCorners(Vec3 (&c)[4]) const {
  SyncChain();
  Matrix4x4 m = transform().localToWorldMatrix();
  Rect r = rect();
  c[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  c[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  c[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  c[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation can make any corner the extreme one, so all four are compared.
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenCenter() const {
  SyncChain();
  Rect r = rect();
  return transform().localToWorldMatrix().MultiplyPoint3x4({r.center().x, r.center().y, 0}).xy();
}

bool RectTransform::ScreenToLocal(const Matrix4x4& worldToLocal, Vec2 s, Vec2& local) {
  // The screen point is a ray along +z through (s.x, s.y); intersect it with the element's z = 0 plane.
  Vec3 o = worldToLocal.MultiplyPoint3x4({s.x, s.y, 0});
  Vec3 d = worldToLocal.MultiplyVector({0, 0, 1});
  // Seen edge-on, the ray runs along the plane and the division below would blow up; local is left
  // unwritten.
  if (std::fabs(d.z) < 1e-6f) return false;
  float t = -o.z / d.z;
  local = {o.x + d.x * t, o.y + d.y * t};
  return true;
}

bool RectTransform::ScreenPointToLocal(Vec2 s, Vec2& local) const {
  SyncChain();
  return ScreenToLocal(transform().worldToLocalMatrix(), s, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 s) const {
  Vec2 p;
  if (!ScreenPointToLocal(s, p)) return false;
  Rect r = rect();
  // Edges count as inside, so a point on a shared border hits both neighbours.
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

Canvas* RectTransform::canvas() const { return links().root; }

void RectTransform::Inspect(Inspector& in) {
  in.Field("anchorMin", anchorMin);
  in.Field("anchorMax", anchorMax);
  in.Field("pivot", pivot);
  in.Field("sizeDelta", sizeDelta);
  Vec2 ap = anchoredPosition();
  in.Field("anchoredPosition", ap);
  // anchoredPosition() has just synced, so a difference can only come from the inspector's edit.
  if (in.mode() == Inspector::Mode::Write && !(ap == anchored_)) SetAnchoredPosition(ap);
  // Comes after the anchored position, so a localPosition edited in the same pass wins at the next
  // Sync.
  in.Field("localPosition", transform().localPosition);
  in.Property("rect", rect());
}

}  // namespace lull
