// The progress emitter through real frames: the size's rate of change easing toward growth at a
// good pace and toward shrinking otherwise (fast with the menu up), the emission switch for a
// racing finger and for a guide the finger does not follow, and particles sized by distance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/particle_emission.h"
#include "effects_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/inspector.h"

namespace lull {
namespace {

using testing::EffectsRig;

struct EmissionRig : EffectsRig {
  EmissionRig() {
    SceneObject& o = scene->CreateObject("Progress");
    emitter = &o.AddComponent<ParticleSystem>();
    emitter->main.simulationSpace = ParticleSimulationSpace::World;
    emission = &o.AddComponent<ParticleEmission>();
    AddFlow();  // faded out until a test brings the menu up
  }
  // Moves at a good pace until the sensor judges it good (the speed window has filled).
  void MoveUntilGood() {
    for (int i = 0; i < 60 && !sensor->isGood(); ++i) Move(kGoodPace);
    ASSERT_TRUE(sensor->isGood());
  }
  // Moves at a good pace until the size has reached `size`.
  void GrowTo(float size) {
    for (int i = 0; i < 3000 && emission->size() < size; ++i) Move(kGoodPace);
    ASSERT_GE(emission->size(), size);
  }
  ParticleSystem* emitter = nullptr;
  ParticleEmission* emission = nullptr;
};

TEST(ParticleEmissionTest, ActivationRestsAtStartSizeAndHeadsDown) {
  EmissionRig rig;
  rig.emission->startSize = 2.5f;
  rig.Activate();
  EXPECT_EQ(ParticleEmission::Instance(), rig.emission);
  EXPECT_EQ(rig.emission->emitter(), rig.emitter);
  EXPECT_EQ(rig.emission->size(), 2.5f);
  EXPECT_EQ(rig.emitter->main.startSize, 2.5f);
  EXPECT_EQ(rig.emission->rateOfChange(), -10);
  EXPECT_FALSE(rig.emission->hasBegun());
}

// From rest the rate climbs from −10 to 40 at 10 per second; the size keeps its floor until the
// rate turns positive and only then grows.
TEST(ParticleEmissionTest, GoodPaceFromRestEasesTheRateUpAndThenGrows) {
  EmissionRig rig;
  rig.Activate();
  rig.MoveUntilGood();
  // The frame that first saw the good pace has taken one step already.
  float prev = rig.emission->rateOfChange();
  EXPECT_NEAR(prev, -10 + 10 * EffectsRig::kDt, 1e-4f);
  int frames = 1;
  bool grew = false;
  while (prev < 40 && frames < 400) {
    float sizeBefore = rig.emission->size();
    rig.Move();
    ++frames;
    float rate = rig.emission->rateOfChange();
    ASSERT_NEAR(rate - prev, std::min(10 * EffectsRig::kDt, 40 - prev), 1e-4f) << "frame " << frames;
    if (rate <= 0) {
      ASSERT_EQ(rig.emission->size(), 1) << "held at its floor while the rate is not positive, frame " << frames;
      ASSERT_FALSE(rig.emission->hasBegun());
    } else if (rate > 0.01f) {  // (sixty steps of 1/6 from −10 land a rounding error away from 0)
      ASSERT_GT(rig.emission->size(), sizeBefore) << "frame " << frames;
      grew = true;
    }
    prev = rate;
  }
  EXPECT_TRUE(grew);
  EXPECT_EQ(frames, 300) << "50 units of rate at 10 per second: 5 s";
  EXPECT_TRUE(rig.emission->hasBegun());
  rig.Move(EffectsRig::kGoodPace, 10);
  EXPECT_EQ(rig.emission->rateOfChange(), 40) << "holds at smoothIn";
  EXPECT_EQ(rig.emitter->main.startSize, rig.emission->size()) << "new particles start at the current size";
}

TEST(ParticleEmissionTest, HasBegunJustAboveTheRestingSize) {
  EmissionRig rig;
  rig.Activate();
  rig.MoveUntilGood();
  while (rig.emission->size() == 1) {
    EXPECT_FALSE(rig.emission->hasBegun());
    rig.Move();
  }
  // The first growing frame adds rate × dt ≥ (10 / 60) / 60, far above 0.0001.
  EXPECT_TRUE(rig.emission->hasBegun()) << rig.emission->size();
}

// With the menu up the rate heads for −100 at 10 per second until the size is back at rest;
// from then on both hold: rate 0, size startSize.
TEST(ParticleEmissionTest, MenuShrinksFastBackToRestThenHolds) {
  EmissionRig rig;
  rig.Activate();
  rig.GrowTo(30);
  rig.flow->Set(1, true);  // the menu comes up
  float prev = rig.emission->rateOfChange();
  int frames = 0;
  while (rig.emission->size() > 1 && frames < 2000) {
    rig.Lift();
    ++frames;
    float rate = rig.emission->rateOfChange();
    if (rig.emission->size() > 1) {
      ASSERT_NEAR(prev - rate, 10 * EffectsRig::kDt, 1e-4f) << "frame " << frames;
    }
    prev = rate;
  }
  ASSERT_EQ(rig.emission->size(), 1);
  for (int i = 0; i < 30; ++i) {
    rig.Lift();
    ASSERT_EQ(rig.emission->rateOfChange(), 0);
    ASSERT_EQ(rig.emission->size(), 1);
  }
  // Touching at a good pace does not grow it while the menu shows.
  rig.Move(EffectsRig::kGoodPace, 30);
  EXPECT_EQ(rig.emission->size(), 1);
}

TEST(ParticleEmissionTest, RacingFingerSwitchesEmissionOffAndTheSizeShrinks) {
  EmissionRig rig;
  rig.Activate();
  rig.GrowTo(5);
  EXPECT_TRUE(rig.emitter->emission.enabled);
  const float rateBefore = rig.emission->rateOfChange();
  rig.Move(EffectsRig::kFastPace);
  EXPECT_TRUE(rig.sensor->isTooFast());
  EXPECT_FALSE(rig.emitter->emission.enabled);
  EXPECT_NEAR(rig.emission->rateOfChange(), rateBefore - 2 * EffectsRig::kDt, 1e-4f) << "heads for −smoothOut at 2/s";
  // Until the rate turns negative the size still grows; keep racing until it shrinks.
  float size = rig.emission->size();
  for (int i = 0; i < 1500 && rig.emission->rateOfChange() >= 0; ++i) rig.Move(EffectsRig::kFastPace);
  size = rig.emission->size();
  rig.Move(EffectsRig::kFastPace);
  EXPECT_LT(rig.emission->size(), size);
  EXPECT_FALSE(rig.emitter->emission.enabled);

  // Lifted, the sensor keeps its last (too fast) speed; emission returns once touching has ended.
  rig.Lift(30);
  EXPECT_TRUE(rig.sensor->isTouching());
  EXPECT_FALSE(rig.emitter->emission.enabled);
  rig.Lift(40);
  EXPECT_FALSE(rig.sensor->isTouching());
  EXPECT_TRUE(rig.emitter->emission.enabled);
}

TEST(ParticleEmissionTest, GuideThatTheFingerDoesNotFollowStopsEmissionAndGrowth) {
  struct Case {
    bool guide;
    bool onTheDot;
    bool emitting;
  };
  const Case cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    EmissionRig rig;
    rig.Activate();
    rig.GrowTo(3);
    for (int i = 0; i < 3; ++i) {
      // The guide dot in the canvas world: reference units here (no canvas, scale 1); on the finger
      // or far below-left of it.
      Vec2 dot = c.onTheDot ? rig.finger * (1136.f / 1920) : Vec2{0, 0};
      rig.sensor->Follow(Vec3(dot), c.guide);
      rig.Move();
    }
    EXPECT_EQ(rig.emitter->emission.enabled, c.emitting) << c.guide << c.onTheDot;
    if (!c.emitting) EXPECT_EQ(rig.emission->rateOfChange(), 0) << "growth stops on the spot";
    else
      EXPECT_GT(rig.emission->rateOfChange(), 0);
  }
}

// Particles are drawn smaller with their distance from the emitter, in world units, whatever the
// emitter's simulation space; from 20 units on they vanish.
TEST(ParticleEmissionTest, ParticleSizeFallsOffLinearlyWithDistanceFromTheEmitter) {
  struct Case {
    ParticleSimulationSpace space;
    float scale;   // of the emitter object
    Vec3 offset;   // particle position relative to the emitter, in the particles' space
    float factor;  // expected size ÷ current size
  };
  const Case cases[] = {
      {ParticleSimulationSpace::World, 1, {0, 0, 0}, 1},
      {ParticleSimulationSpace::World, 1, {10, 0, 0}, 0.5f},
      {ParticleSimulationSpace::World, 1, {0, -6, 8}, 0.5f},
      {ParticleSimulationSpace::World, 1, {0, 15, 0}, 0.25f},
      {ParticleSimulationSpace::World, 1, {20, 0, 0}, 0},
      {ParticleSimulationSpace::World, 1, {0, 0, -35}, 0},
      {ParticleSimulationSpace::Local, 1, {10, 0, 0}, 0.5f},
      {ParticleSimulationSpace::Local, 2, {5, 0, 0}, 0.5f},  // 5 local units are 10 world units
  };
  for (const Case& c : cases) {
    EmissionRig rig;
    rig.emission->startSize = 4;
    rig.emitter->emission.enabled = false;
    rig.emitter->main.startSpeed = 0;
    rig.emitter->main.simulationSpace = c.space;
    rig.emission->transform().localPosition = {3, -2, 1};
    rig.emission->transform().localScale = {c.scale, c.scale, c.scale};
    rig.Activate();
    const Vec3 base = c.space == ParticleSimulationSpace::World ? Vec3{3, -2, 1} : Vec3{};
    Particle p;
    p.position = base + c.offset;
    p.remainingLifetime = 10;
    p.startLifetime = 10;
    rig.emitter->SetParticles(std::span<const Particle>(&p, 1), 1);
    rig.Lift();
    Particle out[2];
    ASSERT_EQ(rig.emitter->GetParticles(out), 1);
    EXPECT_EQ(rig.emission->size(), 4);
    EXPECT_NEAR(out[0].startSize, 4 * c.factor, 1e-5f) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
  }
}

TEST(ParticleEmissionTest, NoLiveParticleSetsTheSizeBackToRest) {
  EmissionRig rig;
  rig.Activate();
  rig.GrowTo(4);
  rig.emitter->Clear();
  rig.Move();
  EXPECT_EQ(rig.emission->size(), 1);
}

TEST(ParticleEmissionTest, RaisedMaximumKeepsEveryParticle) {
  EmissionRig rig;
  rig.emitter->main.maxParticles = 4;
  rig.emitter->emission.enabled = false;
  rig.Activate();
  rig.emitter->main.maxParticles = 8;
  rig.emitter->Emit(8);
  ASSERT_EQ(rig.emitter->particleCount(), 8);
  rig.Lift();
  EXPECT_EQ(rig.emitter->particleCount(), 8) << "none lost by the buffer sized to the old maximum";
}

TEST(ParticleEmissionTest, InspectListsTheFields) {
  EmissionRig rig;
  rig.Activate();
  Inspector r = Inspector::Reader(rig.scene);
  rig.emission->Inspect(r);
  for (const char* name :
       {"startSize", "smoothIn", "smoothOut", "smoothOutFast", "size", "hasBegun", "speed", "emitter"})
    EXPECT_TRUE(r.out().contains(name)) << name;
  EXPECT_EQ(r.out().at("smoothOutFast"), 100);
  EXPECT_EQ(r.out().at("speed"), -10);
}

}  // namespace
}  // namespace lull
