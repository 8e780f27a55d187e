// A rigid body simulated by the engine's PhysicsWorld. Its scene object's transform is its pose: the world
// reads the transform before each fixed step (so setting it, or SetPosition, teleports the body) and
// writes the simulated pose back after the step. Forces added between steps act in the next step.
//
// Public surface: the settings mass, drag, angularDrag, isKinematic, useGravity; velocity(),
// angularVelocity(), position(), rotation() with their setters; AddForce, AddTorque, AddForceAtPosition,
// MovePosition, MoveRotation, GetPointVelocity; inertiaTensor(), isInWorld().
//
// One step of length dt for a dynamic body, in this order:
//   velocity        += pending velocity changes + (force ÷ mass + gravity) × dt
//   angularVelocity += the same for torques, through the inverse inertia tensor
//   velocity        ×= 1 ÷ (1 + drag × dt);  angularVelocity ×= 1 ÷ (1 + angularDrag × dt)
//   contacts are resolved, then the pose advances with the resulting velocities.
// The drag rule never reverses a velocity and is stable for any drag ≥ 0 and any dt; a negative drag
// counts as 0. The centre of mass is the object's origin.
#pragma once

#include <memory>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"

namespace lull {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

enum class ForceMode {
  Force,           // mass × units/s², acting over the next step
  Acceleration,    // units/s² over the next step, whatever the mass
  Impulse,         // mass × units/s, all at once in the next step
  VelocityChange,  // units/s, all at once in the next step
};

class Rigidbody : public Component {
  LULL_COMPONENT(Rigidbody)
 public:
  float mass = 1;             // mass units (forces are mass × world units / s²); values below 1e-7 count as 1e-7
  float drag = 0;             // 1/s, linear drag by the rule above
  float angularDrag = 0.05f;  // 1/s, angular drag by the rule above
  bool isKinematic = false;   // moved only by its transform and MovePosition/MoveRotation; ignores forces
  bool useGravity = true;

  Rigidbody();
  ~Rigidbody() override;

  // World units per second. A kinematic body reports the velocity of its last move.
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v) { velocity_ = v; }
  // Radians per second about world axes.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }
  // The pose, world space; setting it teleports the body (velocities are kept).
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force itself plus the torque (point − position) × force.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel to the target during the next step, pushing what is in the way; a dynamic
  // body is teleported there at the next step. The latest request before a step wins.
  void MovePosition(Vec3 target);
  void MoveRotation(Quat target);

  // World velocity of a point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  // Principal moments of inertia about the origin, object axes; from the colliders while in the world.
  Vec3 inertiaTensor() const { return inertia_; }
  bool isInWorld() const { return world_ != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  friend class PhysicsWorld;

  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 inertia_{0.1f, 0.1f, 0.1f};
  // Pending for the next step; linear ones are already divided by the mass.
  Vec3 acceleration_;           // units/s²
  Vec3 velocityChange_;         // units/s
  Vec3 torque_;                 // world, mass × units² / s²
  Vec3 angularImpulse_;         // world
  Vec3 angularAcceleration_;    // rad/s²
  Vec3 angularVelocityChange_;  // rad/s
  bool hasMove_ = false;
  bool hasTurn_ = false;
  Vec3 moveTarget_;
  Quat turnTarget_;

  PhysicsWorld* world_ = nullptr;  // set while registered
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace lull
