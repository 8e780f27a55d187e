/*
 * Keeps a Bullet world matched to the scene's rigidbodies and colliders, steps it and answers ray
 * queries. Components register through Add; a collider becomes a child of the body on its own
 * object, or a static Bullet object when there is none, and moves between the two roles as bodies
 * come and go. A step refreshes shapes, pulls poses from the transforms, turns gathered forces
 * into velocities, lets Bullet resolve contacts, then pushes poses and velocities back. The pose
 * last exchanged with each transform is remembered, so a difference at the next pull means that
 * something else moved the object. Raycast runs the same refresh and pull first, but leaves
 * requested moves waiting for the step.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace lull {

using detail::FromBt;
using detail::ToBt;

// Member order matters: the dispatcher keeps a pointer to config and the world keeps pointers to
// all four before it. Reverse destruction then takes the world down first.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {

// Bullet's box margin lies inside the half extents; keep it below a quarter of the thinnest side so
// that small boxes keep their size.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, Collider* owner) {
  std::unique_ptr<btCollisionShape> s;
  if (d.kind == ColliderShape::Kind::Sphere) {
    // The floor keeps an object scaled to zero from giving Bullet a degenerate shape.
    s = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
  } else {
    Vec3 h{std::max(d.halfExtents.x, 1e-4f), std::max(d.halfExtents.y, 1e-4f), std::max(d.halfExtents.z, 1e-4f)};
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // With half extents of 0.1 the margin becomes min(0.04, 0.025) = 0.025; from 0.16 upwards it
    // stays at 0.04.
    box->setMargin(std::min(kBoxMargin, 0.25f * std::min({h.x, h.y, h.z})));
    s = std::move(box);
  }
  // RayCallback reads this pointer back to name the collider when the shape is hit as a compound's
  // child.
  s->setUserPointer(owner);
  return s;
}

// Principal moments of a solid primitive of mass m about the body origin (parallel axes for the offset;
// the products of inertia an offset adds are left out).
Vec3 PrimitiveInertia(const ColliderShape& d, float m) {
  Vec3 i;
  if (d.kind == ColliderShape::Kind::Sphere) {
    float v = 0.4f * m * d.radius * d.radius;
    i = {v, v, v};
  } else {
    Vec3 h = d.halfExtents;
    // With half extents the factor is m / 3 rather than the m / 12 used with full edges: a unit
    // cube of mass 1 gives (0.25 + 0.25) / 3 = 0.167 per axis.
    i = {m / 3.f * (h.y * h.y + h.z * h.z), m / 3.f * (h.x * h.x + h.z * h.z), m / 3.f * (h.x * h.x + h.y * h.y)};
  }
  Vec3 o = d.offset;
  i += Vec3{o.y * o.y + o.z * o.z, o.x * o.x + o.z * o.z, o.x * o.x + o.y * o.y} * m;
  return i;
}

// Divides component by component, so no component of `by` may be zero; the floor on inertia_ in
// UpdateMassProperties guarantees that for Integrate.
Vec3 ScaleEach(Vec3 v, Vec3 by) { return {v.x / by.x, v.y / by.y, v.z / by.z}; }

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {}

  // The user index must be checked before the cast, because the user pointer holds a Rigidbody for
  // bodies and a Collider for static objects. For a body the layer is that of the body's object.
  static int LayerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == detail::kBodyObject)
      return static_cast<const Rigidbody*>(o->getUserPointer())->object().layer;
    return static_cast<const Collider*>(o->getUserPointer())->object().layer;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int layer = LayerOf(o);
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so layers
    // outside 0..31 are never hit.
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
  }

  // Bullet reports a candidate only when it is nearer than the closest so far, and the base call
  // shortens the ray to it. Overwriting `hit` each time therefore leaves the nearest collider.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    if (o->getUserIndex() == detail::kBodyObject) {
      // A body's shape is a compound; Bullet reports the child as the "triangle index".
      auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      if (child < 0 || child >= compound->getNumChildShapes()) child = 0;
      hit = static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
    } else {
      hit = static_cast<Collider*>(o->getUserPointer());
    }
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  uint32_t layerMask;
  Collider* hit = nullptr;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine&) : bullet_(std::make_unique<Bullet>()) {
  // Gravity, forces and drag are integrated here (see rigidbody.h); Bullet resolves contacts and
  // advances poses.
  bullet_->world.setGravity(btVector3(0, 0, 0));
  bodies_.reserve(64);
  colliders_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  while (!bodies_.empty()) Remove(*bodies_.back());
  while (!colliders_.empty()) Remove(*colliders_.back());
}

// ---------------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  bodies_.push_back(&rb);
  detail::BodyState& s = *rb.state_;
  if (!s.body) {
    // Mass 1 without a shape is only a starting value; RebuildBody below supplies the real shape,
    // mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&rb);
    s.body->setUserIndex(detail::kBodyObject);
    s.body->setDamping(0, 0);
    // A sleeping body would not be advanced by Bullet even though Integrate writes a velocity to
    // it every step.
    s.body->setActivationState(DISABLE_DEACTIVATION);
  }
  s.posed = false;
  s.colliders.clear();
  // Colliders that registered before this body are static until now. Detach drops their static
  // objects so that they are not in the world twice, which makes the order of activation
  // irrelevant.
  for (Collider* c : colliders_) {
    if (&c->object() != &rb.object()) continue;
    Detach(*c);
    c->state_->body = &rb;
    s.colliders.push_back(c);
  }
  RebuildBody(rb);
  // Moves requested before activation stay pending until the next step.
  PullPose(rb, false);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  if (rb.world_ != this) return;
  detail::BodyState& s = *rb.state_;
  if (s.inBulletWorld) bullet_->world.removeRigidBody(s.body.get());
  s.inBulletWorld = false;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &rb));
  rb.world_ = nullptr;
  // Its colliders stay in the world as static ones (until they are removed themselves).
  std::vector<Collider*> orphans;
  // The list is emptied before the compound is freed, and each collider's own shape survives to be
  // used again by its static object.
  orphans.swap(s.colliders);
  s.body->setCollisionShape(nullptr);
  s.shape.reset();
  for (Collider* c : orphans) {
    c->state_->body = nullptr;
    Attach(*c, nullptr);
  }
}

void PhysicsWorld::Add(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  colliders_.push_back(&c);
  detail::ColliderState& s = *c.state_;
  s.desc = c.Describe(c.transform().lossyScale());
  s.shape = MakeShape(s.desc, &c);
  s.body = nullptr;
  // The shape and its description must exist by now, since both branches of Attach use them. A
  // body that is not registered yet isn't found here and adopts the collider in its own Add.
  Attach(c, BodyOn(c));
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this) return;
  // Detach must precede the reset below: until then a compound or a static object still points at
  // the shape.
  Detach(c);
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
  c.world_ = nullptr;
  c.state_->shape.reset();
}

Rigidbody* PhysicsWorld::BodyOn(const Collider& c) const {
  for (Rigidbody* rb : bodies_)
    if (&rb->object() == &c.object()) return rb;
  return nullptr;
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* rb) {
  detail::ColliderState& s = *c.state_;
  if (rb) {
    s.body = rb;
    rb->state_->colliders.push_back(&c);
    RebuildBody(*rb);
    return;
  }
  s.staticObject = std::make_unique<btCollisionObject>();
  s.staticObject->setCollisionShape(s.shape.get());
  s.staticObject->setUserPointer(&c);
  s.staticObject->setUserIndex(detail::kStaticColliderObject);
  s.posed = false;
  // The pose is set before the object enters the world, so its first broadphase bounds are right.
  // The filter pair lets it meet everything except other static objects.
  PullPose(c);
  bullet_->world.addCollisionObject(s.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Detach(Collider& c) {
  detail::ColliderState& s = *c.state_;
  if (Rigidbody* rb = s.body) {
    auto& list = rb->state_->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    // The collider leaves the list before the rebuild, so the fresh compound no longer refers to
    // its shape.
    s.body = nullptr;
    RebuildBody(*rb);
  }
  if (s.staticObject) {
    bullet_->world.removeCollisionObject(s.staticObject.get());
    s.staticObject.reset();
  }
}

// Shape and mass changes go through a fresh compound and a remove / re-add, as Bullet asks.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  detail::BodyState& s = *rb.state_;
  if (s.inBulletWorld) bullet_->world.removeRigidBody(s.body.get());
  auto shape = std::make_unique<btCompoundShape>(false, static_cast<int>(s.colliders.size()));
  for (Collider* c : s.colliders) {
    btTransform local(btQuaternion::getIdentity(), ToBt(c->state_->desc.offset));
    shape->addChildShape(local, c->state_->shape.get());
  }
  // The body is pointed at the new compound before the next line frees the old one.
  s.body->setCollisionShape(shape.get());
  s.shape = std::move(shape);
  // Must come before addRigidBody, which picks the collision group from the static and kinematic
  // flags.
  UpdateMassProperties(rb);
  bullet_->world.addRigidBody(s.body.get());
  s.inBulletWorld = true;
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& rb) {
  detail::BodyState& s = *rb.state_;
  float m = std::max(rb.mass, 1e-7f);
  float volume = 0;
  for (Collider* c : s.colliders) volume += c->state_->desc.Volume();
  Vec3 inertia;
  if (volume > 0) {
    for (Collider* c : s.colliders) {
      const ColliderShape& d = c->state_->desc;
      // Mass is shared out by volume, as if all parts had one density: volumes 1 and 3 in a body
      // of mass 8 get 2 and 6.
      inertia += PrimitiveInertia(d, m * d.Volume() / volume);
    }
  } else {
    inertia = Vec3{0.1f, 0.1f, 0.1f} * m;  // a solid sphere of radius 0.5
  }
  inertia = {std::max(inertia.x, 1e-9f), std::max(inertia.y, 1e-9f), std::max(inertia.z, 1e-9f)};
  rb.inertia_ = inertia;

  btRigidBody& b = *s.body;
  // Read before setMassProps, which switches Bullet's static flag for zero mass, and written back
  // after it, so that a kinematic body ends up marked kinematic and not static as well.
  int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) {
    b.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    b.setMassProps(m, ToBt(inertia));
  }
  b.setCollisionFlags(flags);
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(btVector3(0, 0, 0));
  b.updateInertiaTensor();
  // The raw setting is stored, not the clamped m; otherwise a mass of 0 would look changed in
  // every RefreshShapes.
  s.appliedMass = rb.mass;
  s.appliedKinematic = rb.isKinematic;
}

// Clears world_ on every component, so a later Remove for one of them returns at its first check.
void PhysicsWorld::OnSceneUnload(Scene&) {
  while (!bodies_.empty()) Remove(*bodies_.back());
  while (!colliders_.empty()) Remove(*colliders_.back());
}

// ---------------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::RefreshShapes() {
  for (Collider* c : colliders_) {
    detail::ColliderState& s = *c->state_;
    ColliderShape d = c->Describe(c->transform().lossyScale());
    // An exact comparison, so an unchanged object costs only its Describe call and keeps its
    // Bullet shape.
    if (d == s.desc) continue;
    s.desc = d;
    // The old shape stays alive until nothing in Bullet refers to it.
    std::unique_ptr<btCollisionShape> old = std::move(s.shape);
    s.shape = MakeShape(d, c);
    if (s.body) {
      RebuildBody(*s.body);
    } else if (s.staticObject) {
      bullet_->world.removeCollisionObject(s.staticObject.get());
      s.staticObject->setCollisionShape(s.shape.get());
      // A new description may carry a new offset while the transform is unchanged; without this
      // reset PullPose would return early and leave the old placement.
      s.posed = false;
      PullPose(*c);
      bullet_->world.addCollisionObject(s.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
  }
  for (Rigidbody* rb : bodies_) {
    detail::BodyState& s = *rb->state_;
    // A kinematic switch needs the full remove and re-add because the collision group is chosen on
    // adding; a new mass alone does not.
    if (rb->isKinematic != s.appliedKinematic) RebuildBody(*rb);
    else if (rb->mass != s.appliedMass)
      UpdateMassProperties(*rb);
  }
}

void PhysicsWorld::PullPose(Rigidbody& rb, bool applyMoves) {
  detail::BodyState& s = *rb.state_;
  btRigidBody& b = *s.body;
  const Transform& t = rb.transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (!s.posed || !(p == s.syncedPosition) || !(q == s.syncedRotation)) {
    // Placed from outside (a scene, a component, SetPosition): a teleport, velocities kept.
    btTransform x(ToBt(q), ToBt(p));
    b.setWorldTransform(x);
    // Setting both poses keeps Bullet from reading a kinematic body's teleport as a very fast
    // motion.
    b.setInterpolationWorldTransform(x);
    b.updateInertiaTensor();
    s.posed = true;
    s.syncedPosition = p;
    s.syncedRotation = q;
    s.kinematicPosition = p;
    s.kinematicRotation = q;
  }
  if (!applyMoves || !(rb.hasMove_ || rb.hasTurn_)) return;
  if (rb.hasMove_) s.kinematicPosition = rb.moveTarget_;
  if (rb.hasTurn_) s.kinematicRotation = rb.turnTarget_;
  // Each requested target is used up by one step.
  rb.hasMove_ = rb.hasTurn_ = false;
  btTransform x(ToBt(s.kinematicRotation), ToBt(s.kinematicPosition));
  // A kinematic body keeps its previous pose as Bullet's interpolation pose, from which Bullet derives
  // the velocity it pushes other bodies with; a dynamic body simply jumps.
  b.setWorldTransform(x);
  if (!rb.isKinematic) b.setInterpolationWorldTransform(x);
  b.updateInertiaTensor();
}

void PhysicsWorld::PullPose(Collider& c) {
  detail::ColliderState& s = *c.state_;
  // A collider that is part of a body has no static object and moves with the body's compound.
  if (!s.staticObject) return;
  const Transform& t = c.transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (s.posed && p == s.syncedPosition && q == s.syncedRotation) return;
  s.posed = true;
  s.syncedPosition = p;
  s.syncedRotation = q;
  // The offset turns with the object: (1, 0, 0) under a quarter turn about z places the shape at p
  // + (0, 1, 0).
  s.staticObject->setWorldTransform(btTransform(ToBt(q), ToBt(p + q * s.desc.offset)));
}

void PhysicsWorld::PullPoses(bool applyMoves) {
  for (Rigidbody* rb : bodies_) PullPose(*rb, applyMoves);
  for (Collider* c : colliders_) PullPose(*c);
}

void PhysicsWorld::Integrate(Rigidbody& rb, float dt) {
  btRigidBody& b = *rb.state_->body;
  if (rb.isKinematic) {
    // Requests made on a kinematic body are dropped, so they don't burst out when it turns
    // dynamic.
    rb.acceleration_ = rb.velocityChange_ = rb.torque_ = rb.angularImpulse_ = {};
    rb.angularAcceleration_ = rb.angularVelocityChange_ = {};
    return;
  }
  Vec3 g = rb.useGravity ? gravity : Vec3{};
  // Velocity changes count in full, accelerations by time: with gravity -9.81 and dt 0.02 a step
  // adds -0.196.
  Vec3 v = rb.velocity_ + rb.velocityChange_ + (rb.acceleration_ + g) * dt;
  // Torques act through the inverse inertia tensor in world axes: R · I⁻¹ · Rᵀ.
  Quat q = FromBt(b.getWorldTransform().getRotation());
  Vec3 angularMomentum = rb.torque_ * dt + rb.angularImpulse_;
  // The momentum is turned into body axes, divided by the principal moments and turned back.
  Vec3 dw = q * ScaleEach(q.inverse() * angularMomentum, rb.inertia_);
  Vec3 w = rb.angularVelocity_ + rb.angularVelocityChange_ + rb.angularAcceleration_ * dt + dw;
  // Dividing by 1 + drag * dt slows a body without ever reversing it, however large the drag: drag
  // 1 at dt 0.02 keeps 98 percent, drag 100 keeps a third. Negative drag counts as 0.
  v = v * (1.f / (1.f + std::max(rb.drag, 0.f) * dt));
  w = w * (1.f / (1.f + std::max(rb.angularDrag, 0.f) * dt));
  b.setLinearVelocity(ToBt(v));
  b.setAngularVelocity(ToBt(w));
  rb.acceleration_ = rb.velocityChange_ = rb.torque_ = rb.angularImpulse_ = {};
  rb.angularAcceleration_ = rb.angularVelocityChange_ = {};
}

void PhysicsWorld::PushPose(Rigidbody& rb) {
  detail::BodyState& s = *rb.state_;
  btRigidBody& b = *s.body;
  Transform& t = rb.transform();
  if (rb.isKinematic) {
    // Written back exactly as requested, so a still body never drifts through Bullet's conversions.
    if (!(s.kinematicPosition == s.syncedPosition)) t.SetPosition(s.kinematicPosition);
    if (!(s.kinematicRotation == s.syncedRotation)) t.SetRotation(s.kinematicRotation);
  } else {
    const btTransform& x = b.getWorldTransform();
    t.SetPosition(FromBt(x.getOrigin()));
    t.SetRotation(FromBt(x.getRotation()));
  }
  // Read back from the transform rather than copied from Bullet, because a parent's conversion may
  // round the value, and the next PullPose would take that difference for an outside move.
  s.syncedPosition = t.position();
  s.syncedRotation = t.rotation();
  rb.velocity_ = FromBt(b.getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.getAngularVelocity());
}

// ---------------------------------------------------------------------------------------------------
// Step and queries

void PhysicsWorld::OnPhysicsWorldStep(float dt) {
  // Forces and moves already requested stay pending for the next real step.
  if (dt <= 0) return;
  RefreshShapes();
  // Must precede Integrate, which takes the body's rotation from the Bullet pose.
  PullPoses(true);
  for (Rigidbody* rb : bodies_) Integrate(*rb, dt);
  // Variable-step mode with exactly one substep of dt: the engine owns the fixed step.
  bullet_->world.stepSimulation(dt, 0, dt);
  for (Rigidbody* rb : bodies_) PushPose(*rb);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  // Written as a negation so that a NaN distance is refused too.
  if (colliders_.empty() || !(maxDistance > 0)) return false;
  // Lets the ray see transforms and shapes changed since the last step. The bounds are then
  // updated because the clipping below reads them.
  RefreshShapes();
  PullPoses(false);
  bullet_->world.updateAabbs();
  // Clip the ray to the bounds of everything in the world, so that an unlimited ray becomes a short
  // segment and Bullet's hit fraction keeps its precision.
  btVector3 lo, hi;
  bullet_->broadphase.getBroadphaseAabb(lo, hi);
  float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  float t0 = 0, t1 = maxDistance;
  for (int a = 0; a < 3; ++a) {
    float mn = lo[a] - 1.f, mx = hi[a] + 1.f;
    // A ray parallel to this pair of planes can't be divided through: it misses when it starts
    // outside them, and otherwise the axis sets no limit.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < mn || o[a] > mx) return false;
      continue;
    }
    // Distances at which the ray crosses the two planes. From y = 10 straight down onto bounds
    // 0..2, padded to -1..3, they are 11 and 7, swapped to the range 7..11.
    float ta = (mn - o[a]) / d[a], tb = (mx - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  // Still infinite when the distance is unlimited and no axis set a limit, as with a zero
  // direction.
  if (!std::isfinite(t1)) return false;
  btVector3 from = ToBt(ray.GetPoint(t0)), to = ToBt(ray.GetPoint(t1));
  RayCallback cb(from, to, layerMask);
  bullet_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  // The fraction runs along the clipped segment: 0.5 within 7..11 is a distance of 9 from the
  // ray's origin.
  hit.distance = t0 + cb.m_closestHitFraction * (t1 - t0);
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
  hit.collider = cb.hit;
  return true;
}

}  // namespace lull
