// Pulls the live particles of the emitter on this object toward the object while the pace is good
// (or, when asked, while an instruction guides the pointer), and pushes them gently away otherwise:
// an inverse-square pull capped at gravityFactor, with velocity damping. With the screen flow's
// calm motion on, the push is a fraction of itself and every particle is damped more, so the field
// drifts rather than scatters and its outline stays soft; the pull, and with it the growing field,
// is unchanged.
//
// Public surface: gravityFactor, distanceScale, damping, pushFactor, pushDamping,
// followInstructions; emitter(). Acts in its late-frame hook, after the particles have moved.
#pragma once

#include "effects/particle_buffer.h"
#include "platform/scene/component.h"

namespace lull {

class ParticleSystem;

class ParticleGravity : public Component {
  LULL_COMPONENT(ParticleGravity)
 public:
  float gravityFactor = 1;          // strength of the pull (world units per second², at most); 0 switches it off
  float distanceScale = 1;          // factor on the particle-to-centre offset before the pull is computed
  float damping = 1;                // velocity lost per second while pulling, as a fraction
  float pushFactor = -0.25f;        // factor on the pull while not pulling; negative pushes away
  float pushDamping = 0;            // velocity lost per second while not pulling, as a fraction
  bool followInstructions = false;  // also pull while an instruction guides the pointer

  // The emitter on this object, found on activation.
  ParticleSystem* emitter() const { return emitter_; }

  void OnActivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  ParticleSystem* emitter_ = nullptr;
  ParticleBuffer buffer_;
};

}  // namespace lull
