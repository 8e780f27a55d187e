// What a ray cast into the physics world found: the nearest collider along the ray.
// Plain data; the pointers are valid until the collider is destroyed (do not keep them across frames).
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
  Vec3 point;          // world units, on the collider's surface
  Vec3 normal;         // unit, world space, the surface normal at `point`
  float distance = 0;  // world units along the ray from its origin to `point`
  Collider* collider = nullptr;

  // The rigid body the collider belongs to; null for a static collider.
  Rigidbody* rigidbody() const;
  SceneObject* object() const;
  Transform* transform() const;
};

}  // namespace lull
