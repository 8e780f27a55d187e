// An emitter that sits where the pointer meets the touch plane (world z = 0) and emits while the
// pointer is pressed, at a rate scaled by the pace tester's goodness: nothing until the tester
// judges stroke, pause and pace all good, then up to baseEmission particles per second.
//
// Public surface: touchTester, particles, baseEmission; mousePosition(), mouseRay().
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class ParticleSystem;
class TouchTester;

class ParticleTouch : public Component {
  LULL_COMPONENT(ParticleTouch)
 public:
  TouchTester* touchTester = nullptr;   // not owned: the pace tester whose verdict scales the rate
  ParticleSystem* particles = nullptr;  // not owned: the emitter to place and switch
  float baseEmission = 30;              // particles per second at full goodness; replaced at start by
                                        // the emitter's configured rate

  // The pointer in screen pixels, rescaled to the main camera's target texture when it renders
  // into one (z unchanged).
  Vec3 mousePosition() const;
  // The main camera's ray through mousePosition (a default ray without a main camera).
  Ray mouseRay() const;

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
