/*
 * Turns pointer positions into values of the range and places the fill and handle from the value
 * through their anchors. Pointer input goes from screen point to local point to a fraction and
 * then through SetNormalizedValue into Set, which stores, updates the visuals and notifies, in
 * that order. The stored number is constrained again on each read, so the late frame pass shows
 * the right place after the range fields were changed directly.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lull {

float Slider::Constrain(float v) const {
  // The ends may come in either order: 10 and 0 clamp to 0..10, while the normalized value still
  // runs from 10 at 0 to 0 at 1.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = mathf::RoundToEven(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Constrain(v);
  // Compared with the old value as constrained now: a stored 8 under a maxValue since lowered to 5
  // already reads as 5, so setting 5 fires nothing.
  bool changed = v != value();
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // A range of no length has no fraction to compute, so it reads as 0.
  return minValue == maxValue ? 0.f : mathf::InverseLerp(minValue, maxValue, value());
}

float Slider::keyStep() const {
  if (keyboardStep > 0) return keyboardStep;
  if (wholeNumbers) return 1;
  return std::fabs(maxValue - minValue) / 10;
}

void Slider::SetNormalizedValue(float n) { SetValue(mathf::LerpUnclamped(minValue, maxValue, mathf::Clamp01(n))); }

bool Slider::CanDrag(DragAxis a) const { return (a == DragAxis::Horizontal) == horizontal(); }

const RectTransform* Slider::clickRect() const {
  auto parentRt = [](const RectTransform* rt) -> const RectTransform* {
    SceneObject* p = rt ? rt->object().parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
  };
  if (const RectTransform* r = parentRt(handleRect)) return r;
  if (const RectTransform* r = parentRt(fillRect)) return r;
  return GetComponent<RectTransform>();
}

void Slider::FollowPointer(Vec2 screen) {
  const RectTransform* area = clickRect();
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(screen, local)) return;
  Rect r = area->rect();
  int axis = horizontal() ? 0 : 1;
  float p = (axis == 0 ? local.x - grabOffset_.x : local.y - grabOffset_.y);
  float lo = axis == 0 ? r.xMin() : r.yMin();
  float len = axis == 0 ? r.width : r.height;
  if (len == 0) return;
  float n = mathf::Clamp01((p - lo) / len);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  grabOffset_ = {};
  // A press on the handle keeps the point under the finger on the handle instead of jumping.
  const RectTransform* area = clickRect();
  if (handleRect && area && handleRect->ContainsScreenPoint(e.position)) {
    Vec2 local;
    if (area->ScreenPointToLocal(e.position, local)) {
      Rect h = handleRect->rect();
      Vec3 hp = handleRect->transform().localPosition;
      // Distance from the handle's centre to the press: a press at 53 on a handle centred at 50
      // stores 3, which FollowPointer subtracts, so the press maps to 50.
      grabOffset_ = local - Vec2{hp.x + h.center().x, hp.y + h.center().y};
    }
  }
  FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (reversed()) n = 1 - n;
  int axis = horizontal() ? 0 : 1;
  auto setAxis = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
  if (fillRect) {
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    // n is measured from the left or bottom edge by now. Reversed, the fill spans n to 1: a
    // normalized value of 0.3 gives n = 0.7.
    if (reversed()) setAxis(fillRect->anchorMin, n);
    else
      setAxis(fillRect->anchorMax, n);
  }
  if (handleRect) {
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {1, 1};
    setAxis(handleRect->anchorMin, n);
    setAxis(handleRect->anchorMax, n);
  }
}

void Slider::OnActivate() {
  Selectable::OnActivate();
  UpdateVisuals();
}

void Slider::OnLateFrame() {
  Selectable::OnLateFrame();
  UpdateVisuals();  // the range may have been changed through the fields
}

void Slider::Inspect(Inspector& in) {
  Selectable::Inspect(in);
  in.Field("minValue", minValue);
  in.Field("maxValue", maxValue);
  in.Field("wholeNumbers", wholeNumbers);
  float v = value();
  in.Field("value", v);
  // The range and wholeNumbers are written first, so the new value is constrained by them;
  // listeners run if it changed.
  if (in.mode() == Inspector::Mode::Write) SetValue(v);
  in.Property("normalizedValue", normalizedValue());
}

}  // namespace lull
