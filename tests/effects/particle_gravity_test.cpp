// Particle gravity through real frames: when it pulls and when it pushes, the inverse-square pull
// capped at gravityFactor, the particle at the centre, distanceScale, damping, the off switch, and
// emitters that keep their particles in their own (rotated) space.
#include <gtest/gtest.h>

#include "effects/particle_gravity.h"
#include "effects_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/inspector.h"

namespace lull {
namespace {

using testing::EffectsRig;

constexpr Vec3 kCentre{1, 2, 0};

// Gravity on an emitter at kCentre that emits nothing itself; the test places the particles.
struct GravityRig : EffectsRig {
  GravityRig() {
    SceneObject& o = scene->CreateObject("Field");
    o.transform().localPosition = kCentre;
    emitter = &o.AddComponent<ParticleSystem>();
    emitter->main.simulationSpace = ParticleSimulationSpace::World;
    emitter->emission.enabled = false;
    gravity = &o.AddComponent<ParticleGravity>();
  }
  void Place(Vec3 position, Vec3 velocity = {}) {
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.remainingLifetime = p.startLifetime = 100;
    emitter->SetParticles(std::span<const Particle>(&p, 1), 1);
  }
  Particle Read() const {
    Particle out[2];
    EXPECT_EQ(emitter->GetParticles(out), 1);
    return out[0];
  }
  // Guided mode on, so a gravity that follows instructions pulls without any pace.
  void Guide(bool on) { sensor->Follow({}, on); }

  ParticleSystem* emitter = nullptr;
  ParticleGravity* gravity = nullptr;
};

constexpr float kDt = EffectsRig::kDt;

// A particle at rest 2 units right of the centre; after one frame its velocity along x tells
// pull (toward the centre, −x) from push (+x), with g = 1 ÷ 2² = 0.25 and no damping.
TEST(ParticleGravityTest, PullsAtAGoodPaceOrAlongAFollowedGuideAndPushesOtherwise) {
  enum class Setup { Lifted, GoodPace, TooFast, GuideFollowed, GuideIgnored };
  struct Case {
    Setup setup;
    float factor;
    const char* what;
  };
  const Case cases[] = {
      {Setup::Lifted, -0.25f, "nobody touches: pushFactor"},
      {Setup::GoodPace, 1, "touching at a good pace: pull"},
      {Setup::TooFast, -0.25f, "touching too fast: push"},
      {Setup::GuideFollowed, 1, "a guide leads and gravity follows instructions"},
      {Setup::GuideIgnored, -0.25f, "a guide leads but gravity does not follow instructions"},
  };
  for (const Case& c : cases) {
    GravityRig rig;
    rig.gravity->damping = 0;
    rig.gravity->followInstructions = c.setup != Setup::GuideIgnored;
    rig.Activate();
    switch (c.setup) {
      case Setup::Lifted:
        break;
      case Setup::GoodPace:
        rig.Move(EffectsRig::kGoodPace, 20);
        ASSERT_TRUE(rig.sensor->isGood());
        break;
      case Setup::TooFast:
        rig.Move(EffectsRig::kFastPace, 20);
        break;
      case Setup::GuideFollowed:
      case Setup::GuideIgnored:
        rig.Guide(true);
        break;
    }
    rig.Place(kCentre + Vec3{2, 0, 0});
    if (c.setup == Setup::GoodPace) rig.Move(EffectsRig::kGoodPace);
    else if (c.setup == Setup::TooFast)
      rig.Move(EffectsRig::kFastPace);
    else
      rig.Lift();
    const Particle p = rig.Read();
    EXPECT_NEAR(p.velocity.x, -c.factor * 0.25f * kDt, 1e-7f) << c.what;
    EXPECT_EQ(p.velocity.y, 0) << c.what;
    EXPECT_EQ(p.velocity.z, 0) << c.what;
  }
}

TEST(ParticleGravityTest, InverseSquarePullCappedAtGravityFactor) {
  struct Case {
    Vec3 offset;  // particle − centre
    float distanceScale;
    float gravityFactor;
    Vec3 expected;  // velocity after one pulling frame, ÷ dt
    const char* what;
  };
  const Case cases[] = {
      {{0.5f, 0, 0}, 1, 1, {-1, 0, 0}, "1 ÷ 0.25 = 4, capped at 1"},
      {{2, 0, 0}, 1, 1, {-0.25f, 0, 0}, "1 ÷ 4"},
      {{0, -1.2f, 1.6f}, 1, 1, {0, 0.6f * 0.25f, -0.8f * 0.25f}, "distance 2 along a slant"},
      {{0, 0, 0}, 1, 1, {0, 0, 0}, "at the centre: no direction, no pull"},
      {{1, 0, 0}, 2, 1, {-0.25f, 0, 0}, "distanceScale doubles the offset"},
      {{0, 4, 0}, 1, 8, {0, -0.5f, 0}, "8 ÷ 16"},
      {{0, 1, 0}, 1, 8, {0, -8, 0}, "8 ÷ 1 = 8, at the cap"},
  };
  for (const Case& c : cases) {
    GravityRig rig;
    rig.gravity->damping = 0;
    rig.gravity->followInstructions = true;
    rig.gravity->distanceScale = c.distanceScale;
    rig.gravity->gravityFactor = c.gravityFactor;
    rig.Activate();
    rig.Guide(true);
    rig.Place(kCentre + c.offset);
    rig.Lift();
    const Vec3 v = rig.Read().velocity / kDt;
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
  }
}

TEST(ParticleGravityTest, DampingTakesItsShareOfTheVelocityAfterThePull) {
  GravityRig rig;
  rig.gravity->followInstructions = true;
  rig.gravity->damping = 3;
  rig.Activate();
  rig.Guide(true);
  rig.Place(kCentre + Vec3{2, 0, 0}, {0, 6, 0});
  rig.Lift();
  const Particle p = rig.Read();
  // The particle moved 6 × dt up before the late frame; the pull is computed from there.
  const Vec3 u = kCentre - p.position;
  const float d = u.magnitude();
  Vec3 v = Vec3{0, 6, 0} + u / d * (1.f / (d * d)) * kDt;
  v = v - v * (3 * kDt);
  EXPECT_NEAR(p.velocity.x, v.x, 1e-6f);
  EXPECT_NEAR(p.velocity.y, v.y, 1e-6f);
  EXPECT_LT(p.velocity.y, 6 * (1 - 2.9f * kDt)) << "lost about 3 / 60 of its speed";
}

TEST(ParticleGravityTest, PushDampingAppliesWhileNotPulling) {
  GravityRig rig;
  rig.gravity->pushDamping = 6;
  rig.Activate();
  rig.Place(kCentre + Vec3{0, 0, 10}, {3, 0, 0});
  rig.Lift();
  EXPECT_NEAR(rig.Read().velocity.x, 3 * (1 - 6 * kDt), 1e-5f);
}

TEST(ParticleGravityTest, ZeroGravityFactorLeavesParticlesAlone) {
  GravityRig rig;
  rig.gravity->gravityFactor = 0;
  rig.gravity->followInstructions = true;
  rig.Activate();
  rig.Guide(true);
  rig.Place(kCentre + Vec3{1, 0, 0}, {0, 2, 0});
  rig.Lift();
  EXPECT_EQ(rig.Read().velocity, Vec3(0, 2, 0)) << "neither pulled nor damped";
}

// Particles kept in the emitter's own space: the pull is worked out in world units and turned back.
TEST(ParticleGravityTest, LocalSpaceParticlesArePulledTowardTheEmitterInWorldTerms) {
  GravityRig rig;
  rig.emitter->main.simulationSpace = ParticleSimulationSpace::Local;
  rig.gravity->damping = 0;
  rig.gravity->followInstructions = true;
  Transform& t = rig.gravity->transform();
  t.localRotation = Quat::AngleAxis(90, {0, 0, 1});
  t.localScale = {2, 2, 2};
  rig.Activate();
  rig.Guide(true);
  rig.Place({1, 0, 0});  // 2 world units from the centre, along the object's local x
  rig.Lift();
  const Vec3 v = rig.Read().velocity / kDt;
  // World pull 0.25 toward the centre, in local units (÷ 2 for the scale) along local −x.
  EXPECT_NEAR(v.x, -0.125f, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-4f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
}

TEST(ParticleGravityTest, InspectListsTheFields) {
  GravityRig rig;
  rig.Activate();
  Inspector r = Inspector::Reader(rig.scene);
  rig.gravity->Inspect(r);
  for (const char* name :
       {"gravityFactor", "distanceScale", "damping", "pushFactor", "pushDamping", "followInstructions", "emitter"})
    EXPECT_TRUE(r.out().contains(name)) << name;
  EXPECT_EQ(r.out().at("pushFactor"), -0.25);
}

}  // namespace
}  // namespace lull
