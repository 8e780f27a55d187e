// A control that picks a value in [minValue, maxValue] by pressing or dragging along its rect; its
// fill and handle rects follow the value. Surface: fillRect, handleRect, direction, minValue,
// maxValue, wholeNumbers, onValueChanged, value()/SetValue (fires when the value changes, from code
// as from the pointer), SetValueWithoutNotify, normalizedValue()/SetNormalizedValue.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace lull {

class RectTransform;

class Slider : public Selectable {
  LULL_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Both optional and not owned. The handle's parent is the area the pointer is mapped onto (else
  // the fill's parent, else the slider's own rect).
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;  // values round to whole numbers (halves to even)
  // What one arrow key adds or takes away; 0: one whole number when wholeNumbers, else a tenth of
  // the range.
  float keyboardStep = 0;
  Event<float> onValueChanged;

  // Always within the range (and whole when wholeNumbers), also after the range changed.
  float value() const { return Constrain(value_); }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  float keyStep() const;
  void SetNormalizedValue(float n);

  bool CanDrag(DragAxis a) const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  const RectTransform* clickRect() const;
  void FollowPointer(Vec2 screenPoint);

  float value_ = 0;
  Vec2 grabOffset_;  // where on the handle the press began, in the click rect's units
};

}  // namespace lull
