// The physics world: every active Rigidbody and Collider of the scene, stepped once per fixed step after
// the components' OnPhysicsStep hooks. Bodies join when their component activates and leave when it
// deactivates. Single-threaded and deterministic: the same inputs give the same trajectory bit for bit.
//
// Public surface: gravity, Raycast, bodyCount(), colliderCount(); the engine calls OnPhysicsWorldStep.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Collider;
class Engine;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  Vec3 gravity{0, -9.81f, 0};  // world units / s²

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The nearest collider along the ray within maxDistance (world units) whose object's layer is in
  // layerMask. Sees the poses the objects have now, including moves made since the last step.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = 0xffffffffu);

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

  void OnPhysicsWorldStep(float dt) override;
  void OnSceneUnload(Scene& scene) override;

  // --- used by Rigidbody and Collider ---
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider& c);
  void Remove(Collider& c);

 private:
  struct Bullet;

  Rigidbody* BodyOn(const Collider& c) const;
  void Attach(Collider& c, Rigidbody* rb);
  void Detach(Collider& c);
  void RebuildBody(Rigidbody& rb);
  void UpdateMassProperties(Rigidbody& rb);
  void RefreshShapes();
  void PullPoses(bool applyMoves);
  void PullPose(Rigidbody& rb, bool applyMoves);
  void PullPose(Collider& c);
  void Integrate(Rigidbody& rb, float dt);
  void PushPose(Rigidbody& rb);

  std::unique_ptr<Bullet> bullet_;
  std::vector<Rigidbody*> bodies_;    // registration order
  std::vector<Collider*> colliders_;  // registration order
};

}  // namespace lull
