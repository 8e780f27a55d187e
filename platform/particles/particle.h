// One live particle as the simulation keeps it and as callers read and write it through
// ParticleSystem::GetParticles / SetParticles, and what the renderer draws of it.
//
// Public surface: Particle, ParticleDrawItem.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

struct Particle {
  // In the system's simulation space: world units in the world, or the emitter object's local
  // space (position, rotation and scale of the object apply when drawn).
  Vec3 position;
  Vec3 velocity;                // simulation-space units per second
  float startSize = 1;          // the base size: edge of the drawn quad, world units
  float remainingLifetime = 0;  // seconds of game time left; at 0 or below the particle is gone
  float startLifetime = 0;      // seconds it had when born
  Color color = Color::white();
};

// A particle ready to draw: a camera-facing quad centred at `position` (world units) with edge
// `size`, tinted `color`.
struct ParticleDrawItem {
  Vec3 position;
  float size = 0;
  Color color;
};

}  // namespace lull
