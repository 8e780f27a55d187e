/*
 * Activation publishes the component through Instance() and restarts its size at rest, so
 * hasBegun() is false until it grows; teardown withdraws it.
 */
#include "core/particle_emission_base.h"

#include "platform/scene/inspector.h"

namespace lull {

void ParticleEmissionBase::OnActivate() {
  Register(this);
  size_ = startSize;
}

void ParticleEmissionBase::OnTeardown() { Unregister(this); }

void ParticleEmissionBase::Inspect(Inspector& in) {
  in.Field("startSize", startSize);
  in.Property("size", size());
  in.Property("hasBegun", hasBegun());
}

}  // namespace lull
