// One simulation step of a particle system holding 2,000 live particles (ageing, integration under
// gravity, emission held back by the full buffer), timed as ParticleSimulation runs it in a frame.
// The counter "share_of_120hz_frame" is the step's time over 1/120 s: 0.02 is 2 % of a 120 Hz frame.
#include <benchmark/benchmark.h>

#include "platform/particles/particle_simulation.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

constexpr int kLive = 2000;
constexpr float kDt = 1.f / 120;

void BM_SimulateStep2000Live(benchmark::State& state) {
  Engine engine;
  engine.log().echoToStderr = false;
  Scene& scene = engine.CreateEmptyScene();
  SceneObject& o = scene.CreateObject("Field");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.main.maxParticles = kLive;
  ps.main.startLifetime = 1e9f;  // nobody dies during the run: the count stays at 2,000
  ps.main.startSpeed = 0.5f;
  ps.main.gravityModifier = 0.1f;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.emission.rateOverTime = 600;  // asks for more every step; the full buffer refuses them
  ps.shape.radius = 4;
  engine.ActivateScene();
  ps.Emit(kLive);
  ParticleSimulation& simulation = engine.System<ParticleSimulation>();
  if (ps.particleCount() != kLive) state.SkipWithError("the system does not hold 2,000 live particles");

  for (auto _ : state) {
    simulation.OnSimulate(kDt);
    benchmark::ClobberMemory();
  }
  if (ps.particleCount() != kLive) state.SkipWithError("particles were lost during the run");
  state.counters["particles"] = static_cast<double>(ps.particleCount());
  // time per iteration / (1/120 s)
  state.counters["share_of_120hz_frame"] =
      benchmark::Counter(1.0 / 120, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kLive);
}
BENCHMARK(BM_SimulateStep2000Live);

}  // namespace
}  // namespace lull
