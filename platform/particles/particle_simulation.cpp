/*
 * Keeps a list of particle systems without duplicates and steps them in the order they were added,
 * passing each the engine's random source.
 */
#include "platform/particles/particle_simulation.h"

#include <algorithm>

#include "platform/scene/engine.h"

namespace lull {

void ParticleSimulation::Add(ParticleSystem* ps) {
  // A system listed twice would be stepped twice per OnSimulate and counted twice in
  // liveParticleCount.
  if (std::find(systems_.begin(), systems_.end(), ps) == systems_.end()) systems_.push_back(ps);
}

void ParticleSimulation::Remove(ParticleSystem* ps) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), ps), systems_.end());
}

int ParticleSimulation::liveParticleCount() const {
  int n = 0;
  for (const ParticleSystem* ps : systems_) n += ps->particleCount();
  return n;
}

void ParticleSimulation::OnSimulate(float dt) {
  Random& random = engine_.random();
  for (ParticleSystem* ps : systems_) ps->Step(dt, random);
}

}  // namespace lull
