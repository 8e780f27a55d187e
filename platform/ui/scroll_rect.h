// A scroll view: moves its content (a child of the viewport) when dragged, springs back past the
// ends (elasticity), glides on after a release (inertia) and reports its position. Distances are
// the viewport's canvas units; times are unscaled seconds, so it keeps working while game time stands.
// Surface: content, viewport, horizontal, vertical, movementType, elasticity, inertia,
// decelerationRate, onValueChanged(normalizedPosition), normalizedPosition /
// verticalNormalizedPosition / horizontalNormalizedPosition (+ setters: they move the content now
// and report in this frame's late pass), velocity()/SetVelocity, StopMovement, isDragging.
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_handler.h"
#include "platform/ui/ui_event.h"

namespace lull {

class RectTransform;

class ScrollRect : public Component, public PointerEventHandler {
  LULL_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;   // moved by its anchored position; must be a child of the viewport
  RectTransform* viewport = nullptr;  // null: this object's own rect
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back from past an end
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the glide speed left after one second
  Event<Vec2> onValueChanged;       // the normalized position, once per frame in which it changed

  // 0..1 per axis: x 0 = content at its left end; y 1 = content at its top, 0 = at its bottom.
  // Beyond the range while over-dragged or springing back.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);

  // Canvas units per second of the content's movement.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  bool CanDrag(DragAxis a) const override;
  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  const RectTransform* viewRect() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move (per axis) to be back in range after moving by `delta`.
  Vec2 Offset(const Bounds& view, const Bounds& content, Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  Vec2 contentPosition() const;
  bool LocalCursor(Vec2 screen, Vec2& out) const;

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 cursorStart_, contentStart_;
  Vec2 prevPosition_;
  Bounds prevView_{}, prevContent_{};
  bool havePrev_ = false;
};

}  // namespace lull
