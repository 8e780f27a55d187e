/*
 * Holds the reusable particle copy that callers edit between Read and Write, handing Write the
 * count Read returned.
 */
#include "effects/particle_buffer.h"

#include <algorithm>

#include "platform/particles/particle_system.h"

namespace lull {

void ParticleBuffer::Attach(ParticleSystem& emitter) {
  // Clamped before the cast, since a negative maximum would become a huge size_t.
  int n = std::clamp(emitter.main.maxParticles, 0, ParticleSystem::kMaxParticlesLimit);
  buffer_.assign(static_cast<size_t>(n), Particle{});
  Read(emitter);
}

int ParticleBuffer::Read(const ParticleSystem& emitter) {
  if (emitter.particleCount() > capacity()) buffer_.resize(static_cast<size_t>(emitter.particleCount()));
  return emitter.GetParticles(buffer_);
}

void ParticleBuffer::Write(ParticleSystem& emitter, int n) const { emitter.SetParticles(buffer_, n); }

}  // namespace lull
