#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

// Below this many canvas units the content counts as in range (rounding of the bounds' corners).
constexpr float kInRange = 1e-3f;

// Axis access by index (0 = x, 1 = y) lets the same loop body serve both directions; this overload
// can be assigned through.
float& At(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float At(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// A critically damped spring toward `target` that arrives in about `smoothTime` seconds, carrying
// its speed from frame to frame; the exponential decay is the usual polynomial approximation and
// the result never passes the target.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps the division below finite when elasticity is 0.
  smoothTime = std::max(1e-4f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or crossed the target from the side it started on; it then ends
  // exactly there, at rest.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

// How far content over-dragged by `overshoot` actually moves: less and less the further it goes,
// never more than the view's size.
float Rubber(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 100 units, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5 units.
  float m = (1.f - 1.f / (std::fabs(overshoot) * 0.55f / viewSize + 1.f)) * viewSize;
  return overshoot < 0 ? -m : m;
}

}  // namespace

const RectTransform* ScrollRect::viewRect() const { return viewport ? viewport : GetComponent<RectTransform>(); }

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* v = viewRect();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  if (!content) return {};
  const RectTransform* v = viewRect();
  // The matrices below read localPosition, which may lag behind the anchors or the parent's size
  // until this call.
  content->SyncChain();
  Rect r = content->rect();
  const Transform& ct = content->transform();
  // The content's corners in the viewport's space; directly from its local placement in the usual
  // case of a direct child, which keeps the ends exact.
  Matrix4x4 m = v && ct.parent() == &v->transform()
                    ? Matrix4x4::TRS(ct.localPosition, ct.localRotation, ct.localScale)
                    : (v ? v->transform().worldToLocalMatrix() : Matrix4x4::identity()) * ct.localToWorldMatrix();
  Vec3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
               m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
  Bounds b{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
  for (const Vec3& p : c) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view behaves as if it were as large, grown around its pivot.
  Bounds view = ViewBounds();
  // Content 60 high in a view of 100 has 40 to spare; with pivot y 1 all of it goes below, so the
  // content rests at the top. Padding also ensures the bounds are never smaller than the view,
  // which Offset relies on.
  for (int a = 0; a < 2; ++a) {
    float excess = At(view.size(), a) - At(b.size(), a);
    if (excess > 0) {
      float piv = At(content->pivot, a);
      At(b.min, a) -= excess * piv;
      At(b.max, a) += excess * (1 - piv);
    }
  }
  return b;
}

Vec2 ScrollRect::Offset(const Bounds& view, const Bounds& c, Vec2 delta) const {
  Vec2 off;
  if (movementType == MovementType::Unrestricted) return off;
  const bool on[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!on[a]) continue;
    float lo = At(c.min, a) + At(delta, a), hi = At(c.max, a) + At(delta, a);
    float o = 0;
    if (hi < At(view.max, a)) o = At(view.max, a) - hi;
    else if (lo > At(view.min, a))
      o = At(view.min, a) - lo;
    At(off, a) = std::fabs(o) < kInRange ? 0.f : o;
  }
  return off;
}

Vec2 ScrollRect::contentPosition() const { return content ? content->anchoredPosition() : Vec2{}; }

void ScrollRect::SetContentPosition(Vec2 p) {
  if (content && !(p == content->anchoredPosition())) content->SetAnchoredPosition(p);
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content) return {};
  Bounds v = ViewBounds(), c = ContentBounds();
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    float range = At(c.size(), a) - At(v.size(), a);
    if (range <= 0) At(out, a) = At(v.min, a) > At(c.min, a) ? 1.f : 0.f;
    else
      At(out, a) = (At(v.min, a) - At(c.min, a)) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  if (!content) return;
  Bounds v = ViewBounds(), c = ContentBounds();
  Vec2 pos = contentPosition();
  for (int a = 0; a < 2; ++a) {
    float range = At(c.size(), a) - At(v.size(), a);
    // For a view of 0 to 100 and content 300 high, the range is 200: y 1 wants the lower edge at
    // -200, y 0 wants it at 0. Values outside 0..1 are not clamped and place the content past an
    // end.
    float wantMin = At(v.min, a) - At(p, a) * range;
    At(pos, a) += wantMin - At(c.min, a);
  }
  SetContentPosition(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

bool ScrollRect::CanDrag(DragAxis a) const { return a == DragAxis::Horizontal ? horizontal : vertical; }

// Cursor positions are taken in the viewport's space, which stays put while the content moves
// under the pointer.
bool ScrollRect::LocalCursor(Vec2 screen, Vec2& out) const {
  const RectTransform* v = viewRect();
  return v && v->ScreenPointToLocal(screen, out);
}

// A press halts a glide at once, even if no drag follows; content past an end still springs back,
// starting from rest.
void ScrollRect::OnInitializePotentialDrag(const PointerEvent&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!content || !LocalCursor(e.position, cursorStart_)) return;
  contentStart_ = contentPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  Vec2 cur;
  if (!dragging_ || !content || !LocalCursor(e.position, cur)) return;
  Vec2 now = contentPosition();
  // Measured from the start of the drag rather than added up per event, so the rubber effect does
  // not accumulate.
  Vec2 pos = contentStart_ + (cur - cursorStart_);
  if (!horizontal) pos.x = now.x;
  if (!vertical) pos.y = now.y;
  Bounds view = ViewBounds();
  // ContentBounds still describes the content at its present position, hence the delta from there.
  Vec2 off = Offset(view, ContentBounds(), pos - now);
  // First lands exactly on the end; Elastic then gives back a damped part of the excess. Dragged
  // 100 units too far in a view of 100, the content stops about 35.5 past the end.
  pos += off;
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (At(off, a) != 0) At(pos, a) -= Rubber(At(off, a), At(view.size(), a));
  SetContentPosition(pos);
}

// velocity_ is kept, and the late pass turns it into the glide.
void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnActivate() {
  // The position at activation is the baseline: only later changes are reported.
  prevPosition_ = contentPosition();
  prevView_ = ViewBounds();
  prevContent_ = ContentBounds();
}

// Clears drag and speed so that a later activation starts at rest.
void ScrollRect::OnDeactivate() {
  dragging_ = false;
  velocity_ = {};
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->Forget(this);
}

void ScrollRect::OnLateFrame() {
  if (!content) return;
  const float dt = engine().time().unscaledDeltaTime();
  if (dt > 0) {
    Bounds view = ViewBounds();
    Vec2 off = Offset(view, ContentBounds(), {});
    Vec2 pos = contentPosition();
    if (!dragging_ && (!(off == Vec2{}) || !(velocity_ == Vec2{}))) {
      engine().pace().KeepFullRate();  // coasting or springing back: quick motion without input
      const bool on[2] = {horizontal, vertical};
      for (int a = 0; a < 2; ++a) {
        float& v = At(velocity_, a);
        if (!on[a]) {
          v = 0;
        } else if (movementType == MovementType::Elastic && At(off, a) != 0) {
          float target = At(pos, a) + At(off, a);
          // The spring keeps its own speed to the end (cutting small speeds would turn the last
          // units into a slow creep); its last fraction of a unit is not worth frames of motion.
          float p = SmoothDamp(At(pos, a), target, v, elasticity, dt);
          if (std::fabs(p - target) < kInRange) {
            p = target;
            v = 0;
          }
          At(pos, a) = p;
        } else if (inertia) {
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1) v = 0;
          At(pos, a) += v * dt;
        } else {
          v = 0;
        }
      }
      if (movementType == MovementType::Clamped) pos += Offset(view, ContentBounds(), pos - contentPosition());
      SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
      Vec2 measured = (pos - prevPosition_) / dt;
      velocity_ = mathf::Lerp(velocity_, measured, dt * 10);
    }
  }
  Vec2 now = contentPosition();
  Bounds view = ViewBounds(), c = ContentBounds();
  if (!(now == prevPosition_) || !(view.min == prevView_.min) || !(view.max == prevView_.max) ||
      !(c.size() == prevContent_.size())) {
    prevPosition_ = now;
    prevView_ = view;
    prevContent_ = c;
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::Inspect(Inspector& in) {
  in.Field("horizontal", horizontal);
  in.Field("vertical", vertical);
  in.EnumField("movementType", movementType, {"Unrestricted", "Elastic", "Clamped"});
  in.Field("elasticity", elasticity);
  in.Field("inertia", inertia);
  in.Field("decelerationRate", decelerationRate);
  float y = verticalNormalizedPosition();
  in.Field("verticalNormalizedPosition", y);
  // Set only when edited, because the setter moves the content.
  if (in.mode() == Inspector::Mode::Write && y != verticalNormalizedPosition()) SetVerticalNormalizedPosition(y);
  in.Field("velocity", velocity_);
  in.Property("isDragging", dragging_);
}

}  // namespace lull
