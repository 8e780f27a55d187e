// The per-frame cost of the progress emitter's two particle passes at 2,000 live particles:
// ParticleEmission (size by distance, read and written back) and ParticleGravity (pull with
// damping), with a touch sensor judging a steady good pace. BM_EmissionAndGravityHooks times the
// two hooks alone; BM_FrameWithEmissionAndGravity and BM_FrameWithoutThem time whole engine frames
// (touch sensor and particle simulation included), so their difference is the two components'
// share of a frame.
#include <benchmark/benchmark.h>

#include "core/touch_sensor.h"
#include "effects/particle_emission.h"
#include "effects/particle_gravity.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

constexpr int kParticles = 2000;
constexpr float kDt = 1.f / 60;

struct Field {
  explicit Field(bool withEffects) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    scene.CreateObject("Touch Sensor").AddComponent<TouchSensor>();
    SceneObject& o = scene.CreateObject("Progress");
    o.transform().localPosition = {0.5f, -1, 0};
    emitter = &o.AddComponent<ParticleSystem>();
    emitter->main.maxParticles = kParticles;
    emitter->main.startLifetime = 1e6f;
    emitter->main.startSpeed = 3;
    emitter->main.simulationSpace = ParticleSimulationSpace::World;
    emitter->shape.radius = 8;
    if (withEffects) {
      emission = &o.AddComponent<ParticleEmission>();
      gravity = &o.AddComponent<ParticleGravity>();
    }
    engine.ActivateScene();
    emitter->Emit(kParticles);
    // A finger moving 8 pixels a frame (about 4.7 reference units: a good pace) until the speed
    // window is full.
    for (int i = 0; i < 60; ++i) Frame();
  }
  void Frame() {
    Touch t{
        0, {300.f + static_cast<float>(step % 80) * 8, 900}, {8, 0}, step == 0 ? TouchPhase::Began : TouchPhase::Moved};
    if (step % 80 == 79) step = 0;  // back to the left edge as a new touch, so no jump is measured
    else
      ++step;
    engine.input().BeginFrame();
    engine.input().SetTouches(std::span<const Touch>(&t, 1));
    engine.Frame(kDt);
  }
  Engine engine;
  ParticleSystem* emitter = nullptr;
  ParticleEmission* emission = nullptr;
  ParticleGravity* gravity = nullptr;
  int step = 0;
};

void BM_EmissionAndGravityHooks(benchmark::State& state) {
  Field f(true);
  if (f.emitter->particleCount() != kParticles) state.SkipWithError("not 2,000 live particles");
  for (auto _ : state) {
    f.emission->OnFrame();
    f.gravity->OnLateFrame();
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = static_cast<double>(f.emitter->particleCount());
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_EmissionAndGravityHooks);

void FrameBenchmark(benchmark::State& state, bool withEffects) {
  Field f(withEffects);
  for (auto _ : state) f.Frame();
  state.counters["particles"] = static_cast<double>(f.emitter->particleCount());
  if (f.emitter->particleCount() != kParticles) state.SkipWithError("particles were lost");
}
void BM_FrameWithEmissionAndGravity(benchmark::State& state) { FrameBenchmark(state, true); }
void BM_FrameWithoutThem(benchmark::State& state) { FrameBenchmark(state, false); }
BENCHMARK(BM_FrameWithEmissionAndGravity);
BENCHMARK(BM_FrameWithoutThem);

}  // namespace
}  // namespace lull
