// The progress emitter: grows its particles while the user touches at a good pace, shrinks them
// back when the pace is lost (fast when the menu comes up), and stops emitting while the finger is
// too fast or strays from a guided path. Its particle size, size(), measures how far the session
// has grown. Particles farther from the emitter are drawn smaller, down to 0 at 20 world units.
//
// Public surface (scene singleton, registered at activation with its ParticleEmissionState): startSize, smoothIn,
// smoothOut, smoothOutFast; size(), hasBegun(), rateOfChange(), emitter(); Instance().
// Sizes are size units (= world units of particle size); rates are size units per second of game time.
#pragma once

#include "core/shared_state.h"
#include "effects/particle_buffer.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_singleton.h"

namespace lull {

class ParticleSystem;

class ParticleEmission : public Component, public ParticleEmissionState, public SceneSingleton<ParticleEmission> {
  LULL_COMPONENT(ParticleEmission)
 public:
  static constexpr float kSizeFalloffDistance = 20;  // world units at which a particle's size reaches 0

  float smoothIn = 40;        // growth rate the size heads for while the pace is good
  float smoothOut = 10;       // shrink rate the size heads for while the pace is not good
  float smoothOutFast = 100;  // shrink rate the size heads for while the menu shows

  // The current rate of change of size(), size units per second (_speed).
  float rateOfChange() const { return speed_; }
  // The emitter on this object, found on activation.
  ParticleSystem* emitter() const { return emitter_; }

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  float speed_ = 0;  // _speed
  ParticleSystem* emitter_ = nullptr;
  ParticleBuffer buffer_;
};

}  // namespace lull
