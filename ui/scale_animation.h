// A one-second pop-in: Animate() sets the object to startScale and grows it uniformly to endScale
// within half a second; the animation ends after one second.
// Surface: fields startScale, endScale; handler Animate().
#pragma once

#include "platform/scene/component.h"

namespace lull {

class ScaleAnimation : public Component {
  LULL_COMPONENT(ScaleAnimation)
 public:
  float startScale = 0.75f;
  float endScale = 1;

  // Starts (or restarts) the animation from startScale.
  void Animate();

  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  bool animate = false;
  float time = 0;  // seconds of game time since Animate, 0..1
};

}  // namespace lull
