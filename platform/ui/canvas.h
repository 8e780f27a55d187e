// The root of a UI: lays its children out on a reference screen 1136 canvas units high, scaled to the
// real screen. Surface: sortOrder, scaleFactor(), rect(), size(), ScreenToCanvas, CanvasToScreen,
// isRootCanvas(). Its children's local coordinates are canvas units with the origin at the canvas
// centre; the canvas places its own object so that world positions below it are screen pixels.
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Canvas : public Component {
  LULL_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceHeight = 1136;  // canvas units from the bottom to the top of the screen

  int sortOrder = 0;  // canvases draw in increasing order; a higher one is on top and is hit first

  // Screen pixels per canvas unit: screen height ÷ 1136.
  float scaleFactor() const;
  // (screen width ÷ scaleFactor) × 1136 canvas units, centred on the origin.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // A canvas inside another one is laid out as an element of the outer one and draws with it.
  bool isRootCanvas() const;

  // Screen pixels (origin bottom-left) to canvas units (origin at the centre), and back.
  Vec2 ScreenToCanvas(Vec2 screenPixels) const;
  Vec2 CanvasToScreen(Vec2 canvasUnits) const;

  // Places the canvas object at the screen centre with a uniform scale of scaleFactor, so world
  // positions of its descendants are screen pixels. Done on activation and at the start of every
  // frame (the screen may have been resized).
  void UpdateTransform();

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  friend class UiSystem;
  long order_ = 0;  // registration order: breaks sortOrder ties
};

}  // namespace lull
