// Follows another object with an offset: per axis a weight in [0, 1] says how far the target
// counts (0 keeps the own coordinate, 1 takes the target's), and the result is approached smoothly.
//
// Public surface: offset, scaleAxis, follow, smoothness.
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class SceneObject;

class SmoothFollow : public Component {
  LULL_COMPONENT(SmoothFollow)
 public:
  Vec3 offset{0, 0, 0};           // world units added to the followed object's position
  Vec3 scaleAxis{0, 0, 0};        // per-axis weight of the follow, each clamped to [0, 1]
  SceneObject* follow = nullptr;  // not owned: the object to follow; nothing moves without it
  float smoothness = 0;           // each frame the object covers dt ÷ smoothness of the way; 0 jumps

  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
