// A sphere collision shape. The radius is scaled by the largest of the object's scale components.
#pragma once

#include "platform/physics/collider.h"

namespace lull {

class SphereCollider : public Collider {
  LULL_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // object-local units

  ColliderShape Describe(Vec3 lossyScale) const override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
