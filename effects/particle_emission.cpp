#include "effects/particle_emission.h"

#include <algorithm>

#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "effects/particle_space.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/wiring.h"

namespace lull {

void ParticleEmission::OnActivate() {
  SingletonRegistry& singletons = engine().singletons();
  singletons.Register(*this);
  singletons.Register<ParticleEmissionState>(*this, this);  // the size the session logic reads
  size_ = startSize;
  emitter_ = GetComponent<ParticleSystem>();
  if (emitter_) {
    buffer_.Attach(*emitter_);
    emitter_->main.startSize = startSize;
  }
  speed_ = -smoothOut;
}

void ParticleEmission::OnFrame() {
  const TouchSensor* sensor = engine().singletons().Get<TouchSensor>();
  if (!sensor || !emitter_) return;
  const float dt = engine().time().deltaTime();
  const bool good = sensor->isGood();
  const UIFlowState* flow = engine().singletons().Get<UIFlowState>();

  // Rate of change: the size eases into growing or shrinking rather than switching at once.
  if (flow && flow->showingMenu()) {
    if (size_ > startSize) {
      speed_ = mathf::MoveTowards(speed_, -smoothOutFast, dt * 10);
    } else {
      speed_ = 0;
      size_ = startSize;
    }
  } else if (sensor->isTouching() && good) {
    speed_ = mathf::MoveTowards(speed_, smoothIn, dt * 10);
  } else {
    speed_ = mathf::MoveTowards(speed_, -smoothOut, dt * 2);
  }

  // Emission: off while the finger races, and while a guide leads and the finger does not follow.
  if (!sensor->isInstruction() || sensor->isFollowingInstruction()) {
    emitter_->emission.enabled = !(sensor->speed() > sensor->maxSpeed && sensor->isTouching());
  } else {
    speed_ = 0;
    emitter_->emission.enabled = false;
  }

  size_ = std::max(size_ + speed_ * dt, startSize);
  emitter_->main.startSize = size_;

  const int n = buffer_.Read(*emitter_);
  if (n == 0) {
    size_ = startSize;
    return;
  }
  // Particles shrink linearly with their distance from the emitter, measured in world units.
  const ParticleSpace space(*emitter_);
  const Vec3 centre = transform().position();
  for (Particle& p : buffer_.particles().first(static_cast<size_t>(n))) {
    const float d = Vec3::Distance(space.ToWorldPoint(p.position), centre);
    p.startSize = size_ * std::max(0.f, 1 - d / kSizeFalloffDistance);
  }
  buffer_.Write(*emitter_, n);
}

void ParticleEmission::Inspect(Inspector& in) {
  InspectState(in);  // startSize, size, hasBegun
  in.Field("smoothIn", smoothIn);
  in.Field("smoothOut", smoothOut);
  in.Field("smoothOutFast", smoothOutFast);
  in.Property("speed", speed_);
  in.Property("emitter", emitter_);
}

void ParticleEmission::Needs(Wiring& w) const {
  w.Need<TouchSensor>("TouchSensor");
  w.Need<UIFlowState>("UIFlowState");
}

}  // namespace lull
