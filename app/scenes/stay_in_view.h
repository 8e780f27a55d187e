// Keeps a floating body in sight: after the frame's physics, the body is held inside the part of the
// main camera's view that the scene leaves free (an inset at the bottom for the buttons, the body's
// own radius from every edge), and its speed is bounded, so no pull can carry it under the buttons,
// off the screen, or far past the depth limit between two physics steps. The ropes' rules are left
// alone: they still pull as hard as they do; only where the body may go is bounded.
// Surface: StayInView (body, radius, bottomInset, margin, maxSpeed; bounds()).
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class Rigidbody;

class StayInView : public Component {
  LULL_COMPONENT(StayInView)
 public:
  Rigidbody* body = nullptr;  // not owned
  float radius = 0.8f;        // world units: the body's own size
  float bottomInset = 0;      // fraction of the view's height kept free at the bottom (the buttons)
  float margin = 0.15f;       // world units between the body's edge and the free area's edge
  float maxSpeed = 8;         // world units per second

  // The box the body's centre may take on the touch plane (x and y; world units), for the main
  // camera as it stands.
  Rect bounds() const;

  void OnLateFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
