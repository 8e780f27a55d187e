// The space an emitter keeps its particles in, for code that measures them against a world
// position: World-space particles are already world units; Local-space ones are in the emitter
// object's frame (its position, rotation and scale apply). Made once per frame, used per particle.
// Surface: ParticleSpace (ToWorldPoint, ToSimulationVector, isWorld).
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class ParticleSystem;

class ParticleSpace {
 public:
  explicit ParticleSpace(const ParticleSystem& emitter);

  bool isWorld() const { return world_; }
  // A particle position in world units.
  Vec3 ToWorldPoint(Vec3 p) const { return world_ ? p : toWorld_.MultiplyPoint3x4(p); }
  // A world-space change of velocity in the particles' own units.
  Vec3 ToSimulationVector(Vec3 v) const { return world_ ? v : toLocal_.MultiplyVector(v); }

 private:
  bool world_;
  Matrix4x4 toWorld_, toLocal_;
};

}  // namespace lull
