// Whole engine frames of the program's scenes, headless on a 1080 x 1920 portrait screen with sound
// mixed into a buffer: BM_SceneFrame times one 60 Hz frame of a scene after five seconds of a finger
// circling slowly (a good pace, so the exercise's particle field keeps growing);
// BM_ExerciseUiDrawList times the renderer's per-frame walk of the exercise scene's interface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenes/scene_list.h"
#include "core/touch_sensor.h"
#include "effects/particle_emission.h"
#include "platform/desktop/fontconfig_fonts.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scripted_input.h"
#include "platform/particles/particle_simulation.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_draw_item.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

constexpr float kDt = 1.f / 60;
// A circle of 250 pixels at 1.15 radians a second: about 290 pixels (0.15 screen heights) a second,
// the relaxed stroke speed every difficulty judges good. Its top is the exercise menu's empty
// middle, so the first press starts a session there.
constexpr Vec2 kCentre{540, 1112};
constexpr float kRadius = 250;
constexpr float kAngularSpeed = 1.15f;

std::string AssetsRoot() {
  if (const char* a = std::getenv("LULL_ASSETS_DIR")) return a;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

EngineServices Services() {
  EngineServices s;  // in-memory settings store
  s.assetsRoot = AssetsRoot();
  s.fonts = std::make_unique<FontconfigFonts>();  // the desktop program's fonts
  return s;
}

struct RunningScene {
  explicit RunningScene(const char* name) : engine(Services()) {
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
    engine.device().screenWidth = 1080;
    engine.device().screenHeight = 1920;
    // Without the guided instructions the finger, not the guide dot, sets the pace.
    engine.settings().SetInt("instructions", 0);
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex(name));
    finger.Press(kCentre + Vec2{0, kRadius});
    for (int i = 0; i < 5 * 60; ++i) Frame();
  }
  void Frame() {
    angle += kAngularSpeed * kDt;
    finger.MoveTo(kCentre + Vec2{std::sin(angle), std::cos(angle)} * kRadius);
    finger.Apply(engine.input());
    engine.Frame(kDt);
  }
  int particles() { return engine.System<ParticleSimulation>().liveParticleCount(); }

  Engine engine;
  ScriptedInput finger;
  float angle = 0;
};

void BM_SceneFrame(benchmark::State& state, const char* name) {
  RunningScene s(name);
  const int particlesBefore = s.particles();
  for (auto _ : state) s.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["particles_start"] = particlesBefore;
  state.counters["particles"] = s.particles();
  if (const TouchSensor* sensor = s.engine.scene()->FindComponent<TouchSensor>())
    state.counters["good_pace"] = sensor->isGood() ? 1 : 0;
  // The progress field's size (1 at rest) shows the session growing through the timed frames.
  if (const ParticleEmission* field = s.engine.scene()->FindComponent<ParticleEmission>())
    state.counters["field_size"] = field->size();
}
BENCHMARK_CAPTURE(BM_SceneFrame, exercise, "exercise")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, float, "float")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, rhythm, "rhythm")->Unit(benchmark::kMicrosecond);

void BM_ExerciseUiDrawList(benchmark::State& state) {
  RunningScene s("exercise");
  UiSystem& ui = s.engine.System<UiSystem>();
  std::vector<UiDrawItem> items;
  for (auto _ : state) {
    ui.BuildDrawList(items);
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["draw_items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ExerciseUiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lull
