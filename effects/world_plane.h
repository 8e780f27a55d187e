// Where a ray meets the touch plane, the world plane z = 0 (normal (0, 0, 1) through the origin):
// the point the pointer-following visuals move to.
// Surface: PointOnTouchPlane.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

// origin + direction × the signed distance along the ray to z = 0. A ray parallel to the plane
// has no crossing: the distance counts as 0 and the ray's origin is returned. A ray pointing away
// from the plane gives the crossing behind its origin.
constexpr Vec3 PointOnTouchPlane(const Ray& ray) {
  float t = ray.direction.z != 0 ? -ray.origin.z / ray.direction.z : 0.f;
  return ray.GetPoint(t);
}

}  // namespace lull
