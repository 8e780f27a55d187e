/*
 * Registers a collider with the physics world on activation and withdraws it on deactivation or
 * destruction, whichever comes first. The world sets world_ and clears it again, so a second
 * withdrawal does nothing.
 */
#include "platform/physics/collider.h"

#include "platform/physics/detail/bullet_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine.h"

namespace lull {

float ColliderShape::Volume() const {
  if (kind == Kind::Sphere) return 4.f / 3.f * 3.14159265f * radius * radius * radius;
  // Half extents cover an eighth of the box, so a unit cube gives 8 × 0.5 × 0.5 × 0.5 = 1.
  return 8.f * halfExtents.x * halfExtents.y * halfExtents.z;
}

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::OnActivate() { engine().System<PhysicsWorld>().Add(*this); }

void Collider::OnDeactivate() {
  if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_ ? state_->body : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace lull
