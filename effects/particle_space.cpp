/*
 * Settles at construction whether an emitter's particles need converting, and prepares both
 * matrices if they do.
 */
#include "effects/particle_space.h"

#include "platform/particles/particle_system.h"
#include "platform/scene/transform.h"

namespace lull {

ParticleSpace::ParticleSpace(const ParticleSystem& emitter)
    : world_(emitter.main.simulationSpace == ParticleSimulationSpace::World) {
  // Both conversions return their input unchanged here, so the matrices are never read.
  if (world_) return;
  toWorld_ = emitter.transform().localToWorldMatrix();
  toLocal_ = toWorld_.inverse();
}

}  // namespace lull
