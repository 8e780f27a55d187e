// Moves its object's local depth (z) smoothly to a near value while the pointer is pressed and to a
// far value otherwise; local x and y never change. On a camera this zooms in on the touch.
//
// Public surface: near, far, smoothIn, smoothOut.
#pragma once

#include "platform/scene/component.h"

namespace lull {

class TouchZoom : public Component {
  LULL_COMPONENT(TouchZoom)
 public:
  float near = -2;      // local z while pressed
  float far = -20;      // local z while not pressed
  float smoothIn = 10;  // smoothing divisor while pressed (each frame covers dt ÷ smoothIn of the way)
  float smoothOut = 5;  // smoothing divisor while not pressed

  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
