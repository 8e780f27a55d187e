// The Bullet objects behind a Rigidbody or a Collider. Only the physics folder's sources include this;
// the rest of the code never sees Bullet.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/math_types.h"
#include "platform/physics/collider.h"

namespace lull {

class Collider;
class Rigidbody;

namespace detail {

// Tags in btCollisionObject::getUserIndex() telling what the user pointer is.
enum : int { kBodyObject = 1, kStaticColliderObject = 2 };

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> shape;  // one child per attached collider, in attachment order
  std::vector<Collider*> colliders;
  bool inBulletWorld = false;
  bool posed = false;   // the Bullet pose has been taken from the object at least once
  Vec3 syncedPosition;  // the object's transform as last read or written by the world
  Quat syncedRotation;
  Vec3 kinematicPosition;  // a kinematic body's pose for this step, written back as is
  Quat kinematicRotation;
  float appliedMass = -1;  // the settings Bullet was last given
  bool appliedKinematic = false;
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape desc;
  Rigidbody* body = nullptr;                        // the body it is part of, else static
  std::unique_ptr<btCollisionObject> staticObject;  // only when static
  bool posed = false;
  Vec3 syncedPosition;
  Quat syncedRotation;
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace detail
}  // namespace lull
