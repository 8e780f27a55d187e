// A box collision shape aligned with its object's axes; `size` is scaled per axis by the object's scale.
#pragma once

#include "platform/physics/collider.h"

namespace lull {

class BoxCollider : public Collider {
  LULL_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};  // object-local units, full edge lengths

  ColliderShape Describe(Vec3 lossyScale) const override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
