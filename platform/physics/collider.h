// The base of the collision shapes attached to scene objects. A collider on an object that carries a
// Rigidbody is part of that body; on any other object it is static and follows its object's transform.
// Shapes are aligned with their object's axes, offset by `center` and scaled by the object's scale.
#pragma once

#include <memory>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

// A collider's primitive in world units (the object's scale applied), centred on `offset`,
// which is in the object's local axes but already scaled.
struct ColliderShape {
  enum class Kind { Sphere, Box };
  Kind kind = Kind::Sphere;
  float radius = 0;  // sphere
  Vec3 halfExtents;  // box
  Vec3 offset;

  bool operator==(const ColliderShape&) const = default;
  float Volume() const;
};

class Collider : public Component {
 public:
  Vec3 center;  // object-local units: the shape's centre relative to the object's origin

  // The body this collider is part of while both are active; null when static or inactive.
  Rigidbody* attachedRigidbody() const;
  // The primitive at the object's current scale.
  virtual ColliderShape Describe(Vec3 lossyScale) const = 0;

  Collider();
  ~Collider() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace lull
