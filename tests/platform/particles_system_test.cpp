// The particle emitter and its simulation driven through real frames: counts and lifetimes, the
// emission rate at any frame rate, the emission switch, reading and writing live particles,
// determinism, simulation spaces and gravity, and what the renderer enumerates per camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/particles/particle_simulation.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

struct Emitter {
  explicit Emitter(uint64_t seed = 1234) : engine(Services(seed)) {
    engine.log().echoToStderr = false;
    Scene& s = engine.CreateEmptyScene();
    object = &s.CreateObject("Emitter");
    ps = &object->AddComponent<ParticleSystem>();
  }
  static EngineServices Services(uint64_t seed) {
    EngineServices e;
    e.seed = seed;
    return e;
  }
  void Run(float seconds, float hz) {
    int frames = static_cast<int>(std::lround(seconds * hz));
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / hz);
  }
  std::vector<Particle> Live() const {
    std::vector<Particle> out(static_cast<size_t>(ps->capacity()));
    out.resize(static_cast<size_t>(ps->GetParticles(out)));
    return out;
  }
  Engine engine;
  SceneObject* object;
  ParticleSystem* ps;
};

TEST(ParticleSystemTest, NeverAboveMaxCountAndEveryParticleWithinItsLifetime) {
  Emitter e;
  e.ps->main.maxParticles = 50;
  e.ps->main.startLifetime = 0.5f;
  e.ps->emission.rateOverTime = 1000;
  e.engine.ActivateScene();
  int maxSeen = 0;
  for (int frame = 0; frame < 600; ++frame) {
    e.engine.Frame(1.f / 60);
    ASSERT_LE(e.ps->particleCount(), 50) << "frame " << frame;
    maxSeen = std::max(maxSeen, e.ps->particleCount());
    for (const Particle& p : e.Live()) {
      ASSERT_GT(p.remainingLifetime, 0.f);
      ASSERT_LE(p.remainingLifetime, 0.5f);
      ASSERT_EQ(p.startLifetime, 0.5f);
    }
  }
  EXPECT_EQ(maxSeen, 50);
  EXPECT_EQ(e.ps->capacity(), 50);
}

TEST(ParticleSystemTest, RateIsKeptAtAnyFrameRate) {
  // 30 per second living 2 s: a steady 60 alive whatever the frame rate, and after 10 s of
  // long-lived particles exactly 300 born.
  for (float hz : {60.f, 144.f, 7.f, 23.5f}) {
    SCOPED_TRACE(hz);
    Emitter steady;
    steady.ps->emission.rateOverTime = 30;
    steady.ps->main.startLifetime = 2;
    steady.engine.ActivateScene();
    steady.Run(6, hz);
    EXPECT_NEAR(steady.ps->particleCount(), 60, 1);

    Emitter total;
    total.ps->emission.rateOverTime = 30;
    total.ps->main.startLifetime = 20;
    total.engine.ActivateScene();
    total.Run(10, hz);
    EXPECT_NEAR(total.ps->particleCount(), 300, 1);
    // Born at their due times rather than all at a frame's end: at any frame rate the ages run
    // from under one birth interval to the whole run.
    std::vector<Particle> live = total.Live();
    float oldest = 0, youngest = 1e9f;
    for (const Particle& p : live) {
      float age = p.startLifetime - p.remainingLifetime;
      oldest = std::max(oldest, age);
      youngest = std::min(youngest, age);
    }
    // (The tolerance covers float drift in the lifetimes over 1440 frames; a birth at the end of
    // a 7 Hz frame would be 0.11 s off.)
    EXPECT_LT(youngest, 1.f / 30 + 0.01f);
    EXPECT_NEAR(oldest, 10.f - 1.f / 30, 0.01f);
  }
}

TEST(ParticleSystemTest, EmissionSwitchedOffStopsNewParticlesButEmitStillWorks) {
  Emitter e;
  e.ps->emission.rateOverTime = 200;
  e.ps->main.startLifetime = 1;
  e.engine.ActivateScene();
  e.Run(0.5f, 60);
  int before = e.ps->particleCount();
  ASSERT_GT(before, 90);
  e.ps->emission.enabled = false;
  int prev = before;
  for (int i = 0; i < 66; ++i) {
    e.engine.Frame(1.f / 60);
    EXPECT_LE(e.ps->particleCount(), prev);
    prev = e.ps->particleCount();
  }
  EXPECT_EQ(e.ps->particleCount(), 0);
  EXPECT_TRUE(e.ps->isPlaying());
  e.ps->Emit(5);
  EXPECT_EQ(e.ps->particleCount(), 5);
  // Switching back on resumes at the rate (no burst for the time it was off).
  e.ps->Clear();
  e.ps->emission.enabled = true;
  e.engine.Frame(1.f / 60);
  EXPECT_LE(e.ps->particleCount(), 4);
}

TEST(ParticleSystemTest, StopPlayAndANonLoopingCycle) {
  Emitter e;
  e.ps->main.loop = false;
  e.ps->main.duration = 1;
  e.ps->main.startLifetime = 0.5f;
  e.ps->emission.rateOverTime = 100;
  e.engine.ActivateScene();
  EXPECT_TRUE(e.ps->isPlaying());  // playOnAwake
  e.Run(1.2f, 60);
  EXPECT_FALSE(e.ps->isEmitting());
  EXPECT_TRUE(e.ps->isPlaying());  // until the last particle has gone
  e.Run(0.5f, 60);
  EXPECT_EQ(e.ps->particleCount(), 0);
  EXPECT_FALSE(e.ps->isPlaying());
  e.ps->Play();
  e.Run(0.25f, 60);
  EXPECT_NEAR(e.ps->particleCount(), 25, 1);
  e.ps->Stop();
  EXPECT_FALSE(e.ps->isPlaying());
  EXPECT_GT(e.ps->particleCount(), 0);  // stopping lets them age out
  e.ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(e.ps->particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesWrittenBackReplaceTheLiveOnesAndExpiredOnesGo) {
  Emitter e;
  e.ps->emission.enabled = false;
  e.ps->main.startLifetime = 3;
  e.ps->main.maxParticles = 64;
  e.engine.ActivateScene();
  e.ps->Emit(10);
  std::vector<Particle> buf(64);
  int n = e.ps->GetParticles(buf);
  ASSERT_EQ(n, 10);
  for (int i = 0; i < n; ++i) {
    buf[static_cast<size_t>(i)].position = {static_cast<float>(i), 0, 0};
    buf[static_cast<size_t>(i)].startSize = 0.25f * static_cast<float>(i);
  }
  buf[2].remainingLifetime = 0;
  buf[5].remainingLifetime = -1;
  e.ps->SetParticles(buf, n);
  ASSERT_EQ(e.ps->particleCount(), 8);
  std::vector<float> xs;
  for (const Particle& p : e.Live()) {
    xs.push_back(p.position.x);
    EXPECT_FLOAT_EQ(p.startSize, 0.25f * p.position.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 1, 3, 4, 6, 7, 8, 9}));

  // A short buffer takes what fits; writing more than the buffer holds or the emitter allows is
  // held to both.
  std::vector<Particle> four(4);
  EXPECT_EQ(e.ps->GetParticles(four), 4);
  e.ps->SetParticles(four, 100);
  EXPECT_EQ(e.ps->particleCount(), 4);
  std::vector<Particle> many(100, buf[0]);
  e.ps->SetParticles(many, 100);
  EXPECT_EQ(e.ps->particleCount(), 64);
  e.ps->SetParticles(many, -3);
  EXPECT_EQ(e.ps->particleCount(), 0);
}

TEST(ParticleSystemTest, SameSeedSameParticlesDifferentSeedDifferentOnes) {
  auto run = [](uint64_t seed) {
    Emitter e(seed);
    e.ps->emission.rateOverTime = 120;
    e.ps->main.startLifetime = 2;
    e.ps->main.gravityModifier = 0.3f;
    e.ps->main.simulationSpace = ParticleSimulationSpace::World;
    e.ps->shape.radius = 2;
    e.engine.ActivateScene();
    for (int i = 0; i < 180; ++i) {
      e.object->transform().localPosition = {std::sin(static_cast<float>(i) * 0.05f), 0, 0};
      e.engine.Frame(1.f / 60);
    }
    return e.Live();
  };
  std::vector<Particle> a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 200u);
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].position, b[i].position) << i;
    ASSERT_EQ(a[i].velocity, b[i].velocity) << i;
  }
  EXPECT_NE(a.front().position, c.front().position);
}

TEST(ParticleSystemTest, ShapeStartsInsideTheSphereMovingOutward) {
  Emitter e;
  e.ps->emission.enabled = false;
  e.ps->shape.radius = 3;
  e.ps->main.startSpeed = 2;
  e.engine.ActivateScene();
  e.ps->Emit(500);
  float farthest = 0;
  for (const Particle& p : e.Live()) {
    float r = p.position.magnitude();
    ASSERT_LE(r, 3.f + 1e-4f);
    farthest = std::max(farthest, r);
    ASSERT_NEAR(p.velocity.magnitude(), 2.f, 1e-4f);
    if (r > 1e-3f) {
      ASSERT_GT(Vec3::Dot(p.velocity, p.position), 0.99f * 2.f * r);
    }
  }
  EXPECT_GT(farthest, 2.8f);

  Emitter shell;
  shell.ps->emission.enabled = false;
  shell.ps->shape.emitFromShell = true;
  shell.ps->shape.radius = 3;
  shell.engine.ActivateScene();
  shell.ps->Emit(50);
  for (const Particle& p : shell.Live()) ASSERT_NEAR(p.position.magnitude(), 3.f, 1e-4f);
}

TEST(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
  struct Case {
    ParticleSimulationSpace space;
    Vec3 drawnAfterMove;  // where the particle born at the origin moving +z at 1/s is drawn
  };
  // After 1 s: 1 unit along the emitter's forward at birth (+z). The emitter then moves by
  // (5, 0, 0) and turns 90° about y; a local particle moves and turns with it.
  const Case cases[] = {
      {ParticleSimulationSpace::World, {0, 0, 1}},
      {ParticleSimulationSpace::Local, {6, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    Emitter e;
    e.ps->emission.enabled = false;
    e.ps->shape.enabled = false;
    e.ps->main.startSpeed = 1;
    e.ps->main.simulationSpace = c.space;
    e.engine.ActivateScene();
    e.ps->Emit(1);
    e.Run(1, 60);
    e.object->transform().localPosition = {5, 0, 0};
    e.object->transform().localRotation = Quat::AngleAxis(90, {0, 1, 0});
    ParticleDrawItem item;
    ASSERT_EQ(e.ps->WriteDrawItems(std::span(&item, 1)), 1);
    EXPECT_NEAR(item.position.x, c.drawnAfterMove.x, 1e-3f);
    EXPECT_NEAR(item.position.y, c.drawnAfterMove.y, 1e-3f);
    EXPECT_NEAR(item.position.z, c.drawnAfterMove.z, 1e-3f);
    EXPECT_EQ(item.size, e.ps->main.startSize);
  }
}

TEST(ParticleSystemTest, GravityPullsDownInTheWorldWhateverTheEmittersTurn) {
  for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    SCOPED_TRACE(static_cast<int>(space));
    Emitter e;
    e.ps->emission.enabled = false;
    e.ps->shape.enabled = false;
    e.ps->main.startSpeed = 0;
    e.ps->main.gravityModifier = 1;
    e.ps->main.simulationSpace = space;
    e.object->transform().localRotation = Quat::AngleAxis(180, {0, 0, 1});  // upside down
    e.engine.ActivateScene();
    e.ps->Emit(1);
    e.Run(1, 60);
    ParticleDrawItem item;
    ASSERT_EQ(e.ps->WriteDrawItems(std::span(&item, 1)), 1);
    // Semi-implicit Euler over 60 steps: y = -g dt² (1 + ... + 60) = -g × 61 / 120.
    EXPECT_NEAR(item.position.y, -9.81f * 61.f / 120.f, 1e-3f);
    EXPECT_NEAR(item.position.x, 0, 1e-4f);
    // In its own space the emitter sees gravity pulling along its local +y.
    float vy = e.Live()[0].velocity.y;
    EXPECT_NEAR(vy, space == ParticleSimulationSpace::World ? -9.81f : 9.81f, 1e-3f);
  }
}

TEST(ParticleSystemTest, PausedTimeFreezesParticles) {
  Emitter e;
  e.ps->emission.rateOverTime = 100;
  e.engine.ActivateScene();
  e.Run(0.5f, 60);
  std::vector<Particle> before = e.Live();
  e.engine.time().timeScale = 0;
  e.Run(1, 60);
  std::vector<Particle> after = e.Live();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].position, after[i].position);
    EXPECT_EQ(before[i].remainingLifetime, after[i].remainingLifetime);
  }
}

TEST(ParticleSystemTest, LoweringMaxParticlesShrinksTheBufferAtTheNextStep) {
  Emitter e;
  e.ps->emission.rateOverTime = 600;
  e.engine.ActivateScene();
  e.Run(0.5f, 60);
  ASSERT_GT(e.ps->particleCount(), 250);
  e.ps->main.maxParticles = 10;
  e.engine.Frame(1.f / 60);
  EXPECT_EQ(e.ps->capacity(), 10);
  EXPECT_EQ(e.ps->particleCount(), 10);
  e.ps->main.maxParticles = 10000000;  // held to the limit
  e.engine.Frame(1.f / 60);
  EXPECT_EQ(e.ps->capacity(), ParticleSystem::kMaxParticlesLimit);
}

TEST(ParticleSimulationTest, RendererSeesOnlyTheLayersACameraDrawsAndOnlyActiveEmitters) {
  Emitter e;
  Scene& s = *e.engine.scene();
  SceneObject& other = s.CreateObject("Sparks");
  other.layer = 8;
  auto& sparks = other.AddComponent<ParticleSystem>();
  e.ps->emission.rateOverTime = 60;
  sparks.emission.rateOverTime = 60;
  e.engine.ActivateScene();
  e.Run(0.5f, 60);
  ParticleSimulation& sim = e.engine.System<ParticleSimulation>();
  auto visible = [&](uint32_t mask) {
    std::vector<const ParticleSystem*> out;
    sim.ForEachVisible(mask, [&](const ParticleSystem& ps) { out.push_back(&ps); });
    return out;
  };
  EXPECT_EQ(visible(Camera::LayerBit(8)), (std::vector<const ParticleSystem*>{&sparks}));
  EXPECT_EQ(visible(0xffffffffu).size(), 2u);
  EXPECT_EQ(sim.liveParticleCount(), e.ps->particleCount() + sparks.particleCount());
  sparks.renderer.enabled = false;
  EXPECT_TRUE(visible(Camera::LayerBit(8)).empty());
  sparks.renderer.enabled = true;

  other.SetActive(false);  // an inactive emitter neither simulates nor shows
  EXPECT_TRUE(visible(Camera::LayerBit(8)).empty());
  EXPECT_EQ(sparks.particleCount(), 0);
  other.SetActive(true);  // and starts afresh (playOnAwake)
  EXPECT_TRUE(sparks.isPlaying());
  e.Run(0.1f, 60);
  EXPECT_NEAR(sparks.particleCount(), 6, 1);
}

}  // namespace
}  // namespace lull
