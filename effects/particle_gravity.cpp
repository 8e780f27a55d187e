#include "effects/particle_gravity.h"

#include <cmath>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "effects/particle_space.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {

constexpr float kCalmPush = 0.3f;     // factor on the push under calm motion
constexpr float kCalmDamping = 1.5f;  // velocity lost per second under calm motion, added, as a fraction

}  // namespace

void ParticleGravity::OnActivate() {
  emitter_ = GetComponent<ParticleSystem>();
  if (emitter_) buffer_.Attach(*emitter_);
}

void ParticleGravity::OnLateFrame() {
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (!sensor || !emitter_) return;

  float factor = pushFactor;
  float damp = pushDamping;
  if ((sensor->isTouching() && sensor->isGood()) || (followInstructions && sensor->isInstruction())) {
    factor = 1;
    damp = damping;
  }
  if (gravityFactor == 0) return;
  if (const UIFlowState* flow = engine().singletons().Get<UIFlowState>(); flow && flow->reduceMotion) {
    if (factor < 0) factor *= kCalmPush;
    damp += kCalmDamping;
  }

  const float dt = engine().time().deltaTime();
  const ParticleSpace space(*emitter_);
  const Vec3 centre = transform().position();
  const int n = buffer_.Read(*emitter_);
  for (Particle& p : buffer_.particles().first(static_cast<size_t>(n))) {
    // Offset and pull in world units; the change of velocity goes back into the particles' space.
    const Vec3 u = (centre - space.ToWorldPoint(p.position)) * distanceScale;
    const float d2 = u.sqrMagnitude();
    // A particle exactly at the centre has no direction to be pulled in.
    if (d2 > 0) {
      const float g = mathf::Clamp(gravityFactor / d2, 0.f, gravityFactor);
      // Direction u ÷ |u| folded into one factor: one division per particle instead of three.
      p.velocity += space.ToSimulationVector(u * (factor * g * dt / std::sqrt(d2)));
    }
    p.velocity -= p.velocity * mathf::Clamp01(damp * dt);  // never reversed by a long frame
  }
  buffer_.Write(*emitter_, n);
}

void ParticleGravity::Inspect(Inspector& in) {
  in.Field("gravityFactor", gravityFactor);
  in.Field("distanceScale", distanceScale);
  in.Field("damping", damping);
  in.Field("pushFactor", pushFactor);
  in.Field("pushDamping", pushDamping);
  in.Field("followInstructions", followInstructions);
  in.Property("emitter", emitter_);
}

void ParticleGravity::Needs(Wiring& w) const { w.Need<TouchSensor>("TouchSensor"); }

}  // namespace lull
