/*
 * Turns the sphere's local centre and radius into a scaled shape description.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/inspector.h"

namespace lull {

ColliderShape SphereCollider::Describe(Vec3 s) const {
  ColliderShape d;
  d.kind = ColliderShape::Kind::Sphere;
  // Absolute values make mirrored scales count: (-3, 1, 2) gives 3, so radius 0.5 becomes 1.5.
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  d.radius = std::fabs(radius) * scale;
  d.offset = Vec3::Scale(center, s);
  return d;
}

void SphereCollider::Inspect(Inspector& in) {
  in.Field("center", center);
  in.Field("radius", radius);
}

}  // namespace lull
