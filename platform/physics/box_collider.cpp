/*
 * Describes the box in world units: half extents use absolute values, so a mirrored scale still
 * gives positive sizes, while the offset keeps its sign.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/scene/inspector.h"

namespace lull {

ColliderShape BoxCollider::Describe(Vec3 s) const {
  ColliderShape d;
  d.kind = ColliderShape::Kind::Box;
  d.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  d.offset = Vec3::Scale(center, s);
  return d;
}

void BoxCollider::Inspect(Inspector& in) {
  in.Field("center", center);
  in.Field("size", size);
}

}  // namespace lull
