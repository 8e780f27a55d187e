// The physics facility on a real Bullet world: integration and drag rule, forces at points, kinematic
// moves, teleports, contacts, ray casts, membership by activation, and bit-for-bit determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

// Length in seconds of a physics step and, through Steps, of each frame as well. The expected
// values scale with it: 50 steps make 1 s, and 10 units per second covers 0.2 units a step.
constexpr float kDt = 0.02f;

// Gives each test its own engine and empty scene. A test builds its objects first, calls
// ActivateScene, then advances with Steps. Forces that are meant to act are added after
// activation, while starting velocities may be set before it.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed step is set before the first frame runs, so that Steps(n) stands for n physics
    // steps and the closed formulas in the tests hold.
    engine.log().echoToStderr = false;
    engine.time().fixedDeltaTime = kDt;
    scene = &engine.CreateEmptyScene();
  }
  // The pose is set before the components are added. Gravity applies unless the test switches
  // useGravity off.
  Rigidbody& Ball(const char* name, Vec3 at, float radius = 0.5f) {
    SceneObject& o = scene->CreateObject(name);
    o.transform().localPosition = at;
    auto& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>().radius = radius;
    return rb;
  }
  // There is no Rigidbody on this object, which is what makes the box static. The size is in full
  // edge lengths: a height of 2 centred at y = -1 has its top face at y = 0.
  BoxCollider& StaticBox(const char* name, Vec3 at, Vec3 size) {
    SceneObject& o = scene->CreateObject(name);
    o.transform().localPosition = at;
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    return b;
  }
  // Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  PhysicsWorld& world() { return engine.System<PhysicsWorld>(); }

  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(PhysicsTest, FreeFallFollowsTheAnalyticCurveWithinOneStepOfError) {
  Rigidbody& rb = Ball("ball", {3, 100, -2});
  // With any drag the speed would fall short of g·t and the sums below would not apply.
  rb.drag = 0;
  engine.ActivateScene();
  const int n = 50;
  Steps(n);
  float t = n * kDt;
  float g = 9.81f;
  EXPECT_NEAR(rb.velocity().y, -g * t, 1e-3f);
  // Semi-implicit Euler runs ahead of the exact parabola by g·dt·t/2.
  float exact = 100 - 0.5f * g * t * t;
  // Each step adds to the velocity first and then moves by the new velocity, so step k falls
  // k·g·dt². Over 50 steps that is 9.81 × 0.0004 × 1275 = 5.003, leaving y at about 94.997,
  // against 95.095 on the exact parabola.
  float discrete = 100 - g * kDt * kDt * n * (n + 1) / 2.f;
  EXPECT_NEAR(rb.position().y, discrete, 2e-3f);
  EXPECT_NEAR(rb.position().y, exact, 0.5f * g * kDt * t + 2e-3f);
  EXPECT_FLOAT_EQ(rb.position().x, 3);
  EXPECT_FLOAT_EQ(rb.position().z, -2);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
}

TEST_F(PhysicsTest, UseGravityOffAndCustomGravity) {
  Rigidbody& still = Ball("still", {0, 0, 0});
  still.useGravity = false;
  Rigidbody& sideways = Ball("sideways", {10, 0, 0});
  engine.ActivateScene();
  // Gravity is changed after activation, so bodies already in the world must pick up the new
  // value.
  world().gravity = {2, 0, 0};
  Steps(10);
  // Exact equality is intended: a body with nothing acting on it must not drift by even a rounding
  // error.
  EXPECT_EQ(still.position(), (Vec3{0, 0, 0}));
  // 2 per second squared over 10 steps of 0.02 s gives 0.4. The y check after it shows that the
  // new vector replaces the default pull and is not added to it.
  EXPECT_NEAR(sideways.velocity().x, 2 * 10 * kDt, 1e-5f);
  EXPECT_NEAR(sideways.position().y, 0, 1e-6f);
}

// v ← v × 1 ÷ (1 + drag × dt) every step: never reversed, never blown up, whatever drag and step.
TEST_F(PhysicsTest, DragIsStableForAnyDragAndStep) {
  struct Case {
    float drag, dt;
  };
  // The pairs include drag × dt far above 1. For drag 60 and dt 0.2 a plain factor of 1 - drag ×
  // dt would be -11 and flip the motion, while 1 / (1 + 12) only shrinks it. The drag of 1e30
  // checks that the result stays finite.
  const Case cases[] = {{0.5f, 0.02f},  {10, 0.02f}, {1e3f, 0.02f},   {1e6f, 0.02f},
                        {1e30f, 0.02f}, {60, 0.2f},  {1e4f, 1.f / 3}, {-5, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag << " dt " << c.dt);
    // Each case has an engine of its own because the fixed step differs from case to case.
    Engine e;
    e.log().echoToStderr = false;
    e.time().fixedDeltaTime = c.dt;
    Scene& s = e.CreateEmptyScene();
    SceneObject& o = s.CreateObject("b");
    auto& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>();
    rb.useGravity = false;
    rb.drag = c.drag;
    rb.angularDrag = c.drag;
    // Velocities are set before activation and must still be there when the body enters the world.
    rb.SetVelocity({10, -4, 0});
    rb.SetAngularVelocity({0, 3, 0});
    e.ActivateScene();
    // Negative drag counts as zero, so the -5 case has a factor of 1 and keeps its speed. That is
    // why the loop allows v.x to equal prev.x.
    float expectedFactor = 1.f / (1.f + std::max(c.drag, 0.f) * c.dt);
    Vec3 prev = rb.velocity();
    for (int i = 0; i < 20; ++i) {
      e.Frame(c.dt);
      Vec3 v = rb.velocity();
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "step " << i;
      EXPECT_GE(v.x, 0) << "reversed at step " << i;
      EXPECT_LE(v.y, 0) << "reversed at step " << i;
      EXPECT_LE(v.x, prev.x);
      EXPECT_GE(rb.angularVelocity().y, 0);
      // The first step starts from known velocities, so the rule can be checked directly: drag 10
      // at 0.02 s gives 1 / 1.2, turning 10 into about 8.333.
      if (i == 0) {
        EXPECT_FLOAT_EQ(v.x, 10 * expectedFactor);
        EXPECT_FLOAT_EQ(rb.angularVelocity().y, 3 * expectedFactor);
      }
      prev = v;
    }
  }
}

TEST_F(PhysicsTest, ForceAtAPointSpinsTheBodyAndForceAtTheCentreDoesNot) {
  // A solid sphere of radius 0.5 and mass 1 has the moment 0.4 · 0.25 = 0.1 about every axis.
  Rigidbody& lever = Ball("lever", {0, 0, 0});
  Rigidbody& pushed = Ball("pushed", {10, 0, 0});
  for (Rigidbody* rb : {&lever, &pushed}) {
    rb->useGravity = false;
    // Angular drag would eat into the spin, and the second step below expects it unchanged.
    rb->angularDrag = 0;
  }
  engine.ActivateScene();
  EXPECT_NEAR(lever.inertiaTensor().x, 0.1f, 1e-6f);
  // The point lies 1 unit from the centre, outside the sphere's radius of 0.5. It only sets the
  // lever arm and need not touch the body.
  lever.AddForceAtPosition({0, 1, 0}, {1, 0, 0});
  // Here the point is the body's own centre, so the arm is zero and only the linear push remains.
  pushed.AddForceAtPosition({0, 1, 0}, {10, 0, 0});
  Steps(1);
  // Torque (1,0,0) × (0,1,0) = (0,0,1) for one step: ω = τ·dt / I.
  EXPECT_NEAR(lever.angularVelocity().z, 1 * kDt / 0.1f, 1e-5f);
  EXPECT_NEAR(lever.angularVelocity().x, 0, 1e-6f);
  EXPECT_NEAR(lever.velocity().y, kDt, 1e-6f);
  EXPECT_NEAR(pushed.angularVelocity().magnitude(), 0, 1e-7f);
  EXPECT_NEAR(pushed.velocity().y, kDt, 1e-6f);
  // The force acted for one step only.
  Steps(1);
  // Still 0.2 rad/s after a second step. Had the force been kept, the spin would have doubled to
  // 0.4.
  EXPECT_NEAR(lever.angularVelocity().z, 1 * kDt / 0.1f, 1e-5f);
  EXPECT_NEAR(lever.velocity().y, kDt, 1e-6f);
  EXPECT_NE(lever.rotation(), Quat::identity());
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedDv;
  };
  // mass 4, force 8 along x, one step of 0.02 s.
  const Case cases[] = {{ForceMode::Force, 8.f / 4 * kDt},
                        {ForceMode::Acceleration, 8.f * kDt},
                        {ForceMode::Impulse, 8.f / 4},
                        {ForceMode::VelocityChange, 8.f}};
  for (const Case& c : cases) {
    Engine e;
    e.log().echoToStderr = false;
    e.time().fixedDeltaTime = kDt;
    // This body has no collider, so the mass alone decides how it answers the force.
    SceneObject& o = e.CreateEmptyScene().CreateObject("b");
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 4;
    rb.useGravity = false;
    e.ActivateScene();
    rb.AddForce({8, 0, 0}, c.mode);
    e.Frame(kDt);
    // The four expected changes are 0.04, 0.16, 2 and 8. Only Force and Acceleration depend on the
    // step length, and only Force and Impulse divide by the mass.
    EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-5f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, KinematicBodyMovesToItsTargetInTheNextStepAndPushesOthers) {
  SceneObject& paddle = scene->CreateObject("paddle");
  auto& kin = paddle.AddComponent<Rigidbody>();
  kin.isKinematic = true;
  paddle.AddComponent<BoxCollider>().size = {1, 1, 1};
  // The ball's near side is at x = 0.7 and the paddle's face at 0.5, so contact comes once the
  // paddle has travelled 0.2, about its second move.
  Rigidbody& ball = Ball("ball", {1.2f, 0, 0}, 0.5f);
  ball.useGravity = false;
  engine.ActivateScene();
  kin.AddForce({100, 100, 0});  // ignored: kinematic
  Steps(3);
  EXPECT_EQ(kin.position(), (Vec3{0, 0, 0}));

  kin.MovePosition({0.1f, 0, 0});
  EXPECT_EQ(kin.position(), (Vec3{0, 0, 0}));  // carried out by the step, not at once
  Steps(1);
  EXPECT_EQ(kin.position(), (Vec3{0.1f, 0, 0}));
  // The velocity is derived from the move: 0.1 units in 0.02 s is 5 units per second. This is what
  // lets the paddle shove the ball.
  EXPECT_NEAR(kin.velocity().x, 0.1f / kDt, 1e-3f);
  // A target lasts for one step, so it is requested anew before each one. The loop starts at 2
  // because the move to 0.1 is already done.
  for (int i = 2; i <= 10; ++i) {
    kin.MovePosition({0.1f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(kin.position().x, 1.0f, 1e-6f);
  EXPECT_GT(ball.velocity().x, 1.f);  // shoved away by the paddle's travel
  EXPECT_GT(ball.position().x, 1.5f);
  // Without a request it stays put and reports no velocity.
  Steps(2);
  EXPECT_NEAR(kin.position().x, 1.0f, 1e-6f);
  EXPECT_NEAR(kin.velocity().magnitude(), 0, 1e-5f);
}

// Poses set from outside before a step (between frames, or by a component's physics-step hook) win.
class Clamp : public Component {
  LULL_COMPONENT(Clamp)
 public:
  float floor = 0;
  // Moves the body back up to the floor and leaves its velocity alone. It needs a Rigidbody on the
  // same object. The step integrates after this hook, so a frame can end up to one step of travel
  // below the floor.
  void OnPhysicsStep() override {
    auto* rb = GetComponent<Rigidbody>();
    Vec3 p = rb->position();
    if (p.y < floor) rb->SetPosition({p.x, floor, p.z});
  }
};

TEST_F(PhysicsTest, TeleportsFromTransformsAndHooksTakeEffectAndKeepVelocity) {
  Rigidbody& rb = Ball("ball", {0, 0, 0});
  rb.useGravity = false;
  rb.SetVelocity({0, -10, 0});
  auto& clamp = rb.object().AddComponent<Clamp>();
  clamp.floor = -1;
  engine.ActivateScene();
  Steps(30);  // would be at −6 without the clamp
  // At 10 units per second a step covers 0.2, so a body put back at -1 may end the frame as low as
  // -1.2.
  EXPECT_GE(rb.position().y, -1 - 10 * kDt - 1e-5f);
  EXPECT_LE(rb.position().y, -1 + 1e-5f);
  EXPECT_NEAR(rb.velocity().y, -10, 1e-5f);

  // Puts the floor out of reach, so the next result depends only on the transform and the kept
  // velocity.
  clamp.floor = -1e9f;
  rb.transform().localPosition = {5, 5, 5};
  Steps(1);
  EXPECT_NEAR(rb.position().x, 5, 1e-6f);
  // The step starts from the pose written to the transform and still applies the old velocity: 5 -
  // 0.2 = 4.8.
  EXPECT_NEAR(rb.position().y, 5 - 10 * kDt, 1e-5f);
}

TEST_F(PhysicsTest, BallComesToRestOnAStaticBox) {
  Rigidbody& rb = Ball("ball", {0, 3, 0}, 0.5f);
  StaticBox("floor", {0, -1, 0}, {10, 2, 10});  // top face at y = 0
  engine.ActivateScene();
  // 200 steps are 4 s. The ball's underside drops 2.5 units in about 0.7 s, which leaves over 3 s
  // to settle with its centre one radius above the floor.
  Steps(200);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
}

TEST_F(PhysicsTest, RaycastReportsTheNearestColliderItsObjectAndTheSurface) {
  Rigidbody& near = Ball("near", {0, 0, 5}, 1);
  Rigidbody& far = Ball("far", {0, 0, 9}, 1);
  near.useGravity = far.useGravity = false;
  BoxCollider& wall = StaticBox("wall", {3, 0, 0}, {2, 2, 2});
  // A body with two colliders: the ray must name the one it meets.
  SceneObject& twin = scene->CreateObject("twin");
  twin.transform().localPosition = {-5, 0, 0};
  auto& twinBody = twin.AddComponent<Rigidbody>();
  twinBody.useGravity = false;
  auto& twinSphere = twin.AddComponent<SphereCollider>();
  twinSphere.radius = 0.5f;
  auto& twinBox = twin.AddComponent<BoxCollider>();
  // Lifts the box clear of the sphere, so a ray from below meets the sphere first and a ray from
  // above meets the box first.
  twinBox.center = {0, 3, 0};
  engine.ActivateScene();
  Steps(1);

  struct Case {
    const char* what;
    Ray ray;
    const Collider* collider;
    float distance;
    Vec3 normal;
  };
  // Distances run to the surface, not the centre: the near sphere gives 5 - 1 = 4, the wall 3 - 1
  // = 2, and the raised box 10 - 3.5 = 6.5. Each normal points back towards the ray's origin.
  const Case cases[] = {
      {"front sphere first", {{0, 0, 0}, {0, 0, 1}}, near.GetComponent<SphereCollider>(), 4, {0, 0, -1}},
      {"far sphere from behind", {{0, 0, 20}, {0, 0, -1}}, far.GetComponent<SphereCollider>(), 10, {0, 0, 1}},
      {"static box", {{0, 0, 0}, {1, 0, 0}}, &wall, 2, {-1, 0, 0}},
      {"compound: sphere child", {{-5, -10, 0}, {0, 1, 0}}, &twinSphere, 9.5f, {0, -1, 0}},
      {"compound: box child", {{-5, 10, 0}, {0, -1, 0}}, &twinBox, 6.5f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(c.ray, hit));
    EXPECT_EQ(hit.collider, c.collider);
    EXPECT_EQ(hit.object(), &c.collider->object());
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    Vec3 expectedPoint = c.ray.GetPoint(c.distance);
    EXPECT_NEAR((hit.point - expectedPoint).magnitude(), 0, 2e-3f);
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
  }
  RaycastHit hit;
  // A miss yields nullptr here, so the comparison fails instead of reading a hit that was never
  // filled in.
  EXPECT_EQ(world().Raycast({{0, 0, 0}, {0, 0, 1}}, hit) ? hit.rigidbody() : nullptr, &near);
  EXPECT_FALSE(world().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 3.5f)) << "beyond maxDistance";
  EXPECT_FALSE(world().Raycast({{0, 0, 0}, {0, 1, 0}}, hit)) << "nothing above";
  // The layer changes while the body is in the world, and no step runs before the query. With
  // layer 4 masked out, the ray passes through the near sphere to the far one.
  near.object().layer = 4;
  ASSERT_TRUE(world().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 1e9f, ~(1u << 4)));
  EXPECT_EQ(hit.collider, far.GetComponent<SphereCollider>());
  // A pose set since the last step is what the ray sees.
  far.object().transform().localPosition = {0, 0, 7};
  ASSERT_TRUE(world().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 1e9f, ~(1u << 4)));
  EXPECT_NEAR(hit.distance, 6, 2e-3f);
}

// Spawns a falling body during a frame, the way a component makes one at run time.
class Spawner : public Component {
  LULL_COMPONENT(Spawner)
 public:
  Rigidbody* spawned = nullptr;
  // Starts at -1 so that a hook that never ran can't be mistaken for a count of zero bodies.
  int bodiesRightAfter = -1;
  void OnFrame() override {
    // Spawns once only; later frames leave the body to fall.
    if (spawned) return;
    SceneObject& o = object().scene().CreateObject("spawned");
    o.transform().localPosition = {0, 10, 0};
    spawned = &o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>();
    // Counted straight after the components are added. The test expects 0, since a body made
    // during a frame hasn't joined the world yet.
    bodiesRightAfter = engine().System<PhysicsWorld>().bodyCount();
  }
};

TEST_F(PhysicsTest, BodiesJoinWhenActivatedAndLeaveWhenDestroyedOrDeactivated) {
  auto& spawner = scene->CreateObject("spawner").AddComponent<Spawner>();
  engine.ActivateScene();
  Steps(1);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(spawner.bodiesRightAfter, 0);
  EXPECT_FALSE(spawner.spawned->isInWorld());
  // The second frame both admits the body and steps it, which is why its height is already below
  // 10.
  Steps(1);
  EXPECT_TRUE(spawner.spawned->isInWorld());
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_LT(spawner.spawned->position().y, 10);

  SceneObject& o = spawner.spawned->object();
  o.SetActive(false);
  // Leaving takes effect at once, with no step in between, and the collider goes along with the
  // body.
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 0);
  float y = o.transform().position().y;
  Steps(2);
  EXPECT_EQ(o.transform().position().y, y);
  o.SetActive(true);
  EXPECT_EQ(world().bodyCount(), 1);
  scene->Destroy(o);
  EXPECT_EQ(world().bodyCount(), 0);
  Steps(1);
  RaycastHit hit;
  // The ray runs up the line the body was falling along, so a collider left behind would be hit.
  EXPECT_FALSE(world().Raycast({{0, -100, 0}, {0, 1, 0}}, hit));
}

TEST_F(PhysicsTest, ColliderWithoutItsBodyBecomesStatic) {
  Rigidbody& rb = Ball("ball", {0, 0, 0});
  rb.useGravity = false;
  engine.ActivateScene();
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.rigidbody(), &rb);
  // Only the body component is disabled. The object stays active, so its collider remains hittable
  // but no longer reports a body, again without a step.
  rb.SetEnabled(false);
  ASSERT_TRUE(world().Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.collider, rb.GetComponent<SphereCollider>());
  // The object's scale reaches the shape.
  rb.transform().localScale = {4, 4, 4};
  ASSERT_TRUE(world().Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
  // The scaled radius is 0.5 × 4 = 2, so the ray from z = -5 meets the surface after 3 units.
  EXPECT_NEAR(hit.distance, 3, 2e-3f);
}

// A bouncing, spinning little scene; every step's state must match bit for bit between two engines.
std::vector<float> RunTrajectory() {
  Engine e;
  e.log().echoToStderr = false;
  e.time().fixedDeltaTime = kDt;
  Scene& s = e.CreateEmptyScene();
  SceneObject& floor = s.CreateObject("floor");
  floor.transform().localPosition = {0, -1, 0};
  floor.AddComponent<BoxCollider>().size = {20, 2, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = s.CreateObject("b");
    // Each body is shifted sideways as well as up, so they land off centre on one another and
    // tumble. Spheres and boxes alternate to mix the kinds of contact.
    o.transform().localPosition = {0.3f * static_cast<float>(i), 1.f + 1.1f * static_cast<float>(i),
                                   0.1f * static_cast<float>(i)};
    auto& rb = o.AddComponent<Rigidbody>();
    rb.drag = 0.3f;
    if (i % 2) o.AddComponent<BoxCollider>();
    else
      o.AddComponent<SphereCollider>();
    bodies.push_back(&rb);
  }
  e.ActivateScene();
  std::vector<float> out;
  for (int f = 0; f < 150; ++f) {
    // The push acts 0.4 above the centre, so it turns the first body as well as moving it.
    bodies[0]->AddForceAtPosition({1, 0, 0.5f}, bodies[0]->position() + Vec3{0, 0.4f, 0});
    // Every third frame, starting with the first, lasts two fixed steps, so the comparison also
    // covers frames that have to run more than one.
    e.Frame(f % 3 ? kDt : 2 * kDt);
    for (Rigidbody* rb : bodies) {
      Vec3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
      Quat q = rb->rotation();
      // 13 floats per body and 52 per frame. The last frame therefore starts 13 × 4 from the end,
      // with the first body's x, which the determinism test compares with a[0].
      out.insert(out.end(), {p.x, p.y, p.z, v.x, v.y, v.z, w.x, w.y, w.z, q.x, q.y, q.z, q.w});
    }
  }
  return out;
}

TEST(PhysicsDeterminism, TwoRunsAreBitIdentical) {
  std::vector<float> a = RunTrajectory();
  std::vector<float> b = RunTrajectory();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats, which would treat 0 and -0 as equal. The
  // size check above must come first, because the byte count is taken from a alone.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // The scene actually moved (a frozen scene would be trivially identical).
  EXPECT_NE(a[0], a[a.size() - 13 * 4]);
}

}  // namespace
}  // namespace lull
