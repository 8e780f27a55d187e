/*
 * Gathers forces, torques and move requests into pending fields, which PhysicsWorld, a friend
 * class, takes up in its step. The pose is not stored here: reads and teleports go straight to the
 * transform. Activation registers the body with the world; deactivation and destruction both take
 * it out.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/detail/bullet_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/transform.h"

namespace lull {

namespace {
// Keeps the divisions by mass finite when mass is zero or negative.
float UsableMass(float m) { return std::max(m, 1e-7f); }
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
  // A body destroyed while still registered would leave a dangling pointer in the world's list.
  if (world_) world_->Remove(*this);
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(Vec3 p) { transform().SetPosition(p); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(Quat q) { transform().SetRotation(q); }

// Mass is divided out at the call, so changing it later does not rescale forces already added.
// With mass 2, a Force of 10 adds 5 units/s².
void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      acceleration_ += f / UsableMass(mass);
      break;
    case ForceMode::Acceleration:
      acceleration_ += f;
      break;
    case ForceMode::Impulse:
      velocityChange_ += f / UsableMass(mass);
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += f;
      break;
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += t;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      angularVelocityChange_ += t;
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  AddForce(f, mode);
  // The arm starts at the object's origin, so a force applied there adds no torque.
  Vec3 arm = worldPoint - position();
  // The mass-free modes are a force (or impulse) of mass × f at the point.
  switch (mode) {
    case ForceMode::Force:
      torque_ += Vec3::Cross(arm, f);
      break;
    case ForceMode::Acceleration:
      // Goes to torque_, not angularAcceleration_, so the inertia still counts. With mass 3, arm
      // (1,0,0) and f (0,2,0) add (0,0,6).
      torque_ += Vec3::Cross(arm, f * UsableMass(mass));
      break;
    case ForceMode::Impulse:
      angularImpulse_ += Vec3::Cross(arm, f);
      break;
    case ForceMode::VelocityChange:
      angularImpulse_ += Vec3::Cross(arm, f * UsableMass(mass));
      break;
  }
}

void Rigidbody::MovePosition(Vec3 target) {
  // Separate flags let a move and a turn be pending independently.
  hasMove_ = true;
  moveTarget_ = target;
}

void Rigidbody::MoveRotation(Quat target) {
  hasTurn_ = true;
  turnTarget_ = target;
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  return velocity_ + Vec3::Cross(angularVelocity_, worldPoint - position());
}

void Rigidbody::OnActivate() { engine().System<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDeactivate() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::Inspect(Inspector& in) {
  in.Field("mass", mass);
  in.Field("drag", drag);
  in.Field("angularDrag", angularDrag);
  in.Field("isKinematic", isKinematic);
  in.Field("useGravity", useGravity);
  in.Property("velocity", velocity());
  in.Property("angularVelocity", angularVelocity());
  in.Property("position", position());
  in.Property("isInWorld", isInWorld());
}

}  // namespace lull
