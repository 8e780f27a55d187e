// A scene around one touch sensor for the sensor and session tests: a canvas holding the sensor and
// its result and statistics texts, a frame-rate meter, the shared members of the screen flow, the
// pause overlay and the progress emitter as plain stand-ins registered on the rig's engine, a string table read from a
// fixture language file, the mindful-session export and a main camera. Input is scripted per frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/fps_counter.h"
#include "core/touch_sensor.h"
#include "health/health_kit_mindfulness.h"
#include "localization/localization_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "tests/testing/scratch_dir.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull::testing {

// The strings the sensor looks up. The unit texts start with a word joiner, as the shipped files
// write them, so the space survives the loader's trimming.
inline constexpr const char* kFixtureLanguageFile = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string id="id_millimeters">&#x2060; mm</string>
  <string id="id_centimeters">&#x2060; cm</string>
  <string id="id_meters">&#x2060; m</string>
  <string id="id_kilometers">&#x2060; km</string>
  <string id="id_time_stat">Time</string>
  <string id="id_number_of_pauses">Pauses</string>
  <string id="id_total_time">Total time</string>
  <string id="id_longest_time">Longest pause</string>
  <string id="id_stats_not_saved">Your statistics could not be saved.</string>
  <string id="id_not_saved_yet">Not saved yet.</string>
  <string id="id_saved_when_free">Saved when the other window closes.</string>
  <string id="id_easy">Easy</string>
  <string id="id_medium">Medium</string>
  <string id="id_hard">Hard</string>
</strings>
)";
inline const std::string kWordJoiner = "\xE2\x81\xA0";

// A shipped folder with the fixture language file, removed afterwards; in the system's temporary
// directory, or inside `under`.
class FixtureAssets {
 public:
  explicit FixtureAssets(const std::filesystem::path& under = {}) : dir_("touch", under) {
    std::ofstream(dir_.file("english.xml")) << kFixtureLanguageFile;
  }
  std::string root() const { return dir_.path().string(); }

 private:
  ScratchDir dir_;
};

struct RigOptions {
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 0;
  RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
  bool healthStoreAvailable = true;          // a recording store, as on the phone
  std::unique_ptr<HealthStore> healthStore;  // overrides the two above when set
  std::unique_ptr<SettingsStore> settings;
  // Where the fixture's shipped folder is made; a process that is killed rather than ending puts it
  // inside a folder its parent removes.
  std::filesystem::path assetsUnder;
};

class SensorRig {
 public:
  explicit SensorRig(RigOptions opt = {}) : assets(opt.assetsUnder) {
    EngineServices services;
    services.assetsRoot = assets.root();
    if (opt.healthStore) services.healthStore = std::move(opt.healthStore);
    else if (opt.healthStoreAvailable)
      services.healthStore = std::make_unique<RecordingHealthStore>();
    if (opt.settings) services.settings = std::move(opt.settings);
    engine = std::make_unique<Engine>(std::move(services));
    engine->log().echoToStderr = false;
    Device& d = engine->device();
    d.screenWidth = opt.screenWidth;
    d.screenHeight = opt.screenHeight;
    d.dpi = opt.dpi;
    d.platform = opt.platform;

    Scene& scene = engine->CreateEmptyScene();
    SceneObject& systems = scene.CreateObject("Systems");
    loc = &systems.AddComponent<LocalizationManager>();
    fps = &systems.AddComponent<FPSCounter>();
    engine->singletons().Register<UIFlowState>(flowState);
    engine->singletons().Register<PauseStatsState>(pauseState);
    engine->singletons().Register<ParticleEmissionState>(emissionState);
    health = &scene.CreateObject("Health").AddComponent<HealthKitMindfulness>();

    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>();

    SceneObject& canvasObj = scene.CreateObject("Canvas");
    canvas = &canvasObj.AddComponent<Canvas>();
    SceneObject& sensorObj = scene.CreateObject("Sensor", &canvasObj);
    sensor = &sensorObj.AddComponent<TouchSensor>();

    SceneObject& last = scene.CreateObject("Last", &canvasObj);
    sensor->lastGroup = &last.AddComponent<CanvasGroup>();
    sensor->lastGroup->alpha = 0;
    sensor->lastLabel = &scene.CreateObject("Label", &last).AddComponent<Text>();
    sensor->lastText = &scene.CreateObject("Value", &last).AddComponent<Text>();

    // Each statistics object carries a text of its own (the layout with sizes) and three children
    // with a text each (the layout without).
    sensor->statsLabel = &scene.CreateObject("StatsLabel", &canvasObj);
    sensor->statsText = &scene.CreateObject("StatsText", &canvasObj);
    for (SceneObject* o : {sensor->statsLabel, sensor->statsText}) {
      o->AddComponent<Text>();
      for (int i = 0; i < 3; ++i) scene.CreateObject("Row" + std::to_string(i), o).AddComponent<Text>();
    }
    // A touch session runs with the menu hidden unless a test shows it.
    flow->Set(0, true);
    fingers_.reserve(Input::kMaxTouches);
  }

  // Activates the scene and runs frames until the string table has arrived.
  void Start() {
    engine->ActivateScene();
    flow->Set(0, true);
    for (int i = 0; i < 3; ++i) Frame();
  }

  // ---- scripted input for the next frame ----
  void Press(Vec2 p) { SetFinger(p, phaseNext_ ? TouchPhase::Moved : TouchPhase::Began); }
  void SetFinger(Vec2 p, TouchPhase phase) {
    fingers_.assign(1, Touch{0, p, {}, phase});
    phaseNext_ = true;
  }
  void TwoFingers(Vec2 p) {
    Press(p);
    fingers_.push_back(Touch{1, p + Vec2(80, 0), {}, TouchPhase::Moved});
  }
  void Lift() {
    fingers_.clear();
    phaseNext_ = false;
  }

  void Frame(float dt = 1.f / 60) {
    engine->input().BeginFrame();
    engine->input().SetTouches(fingers_);
    engine->Frame(dt);
  }
  // Frames with the finger held, moving `step` screen pixels per frame to the right.
  void Stroke(int frames, float step, float dt = 1.f / 60) {
    for (int i = 0; i < frames; ++i) {
      Press(at_);
      Frame(dt);
      // Back and forth across the screen: every frame travels the same distance.
      float next = at_.x + step * dir_;
      if (next > static_cast<float>(engine->device().screenWidth) - 10 || next < 10) dir_ = -dir_;
      at_.x += step * dir_;
    }
  }
  void Idle(int frames, float dt = 1.f / 60) {
    Lift();
    for (int i = 0; i < frames; ++i) Frame(dt);
  }

  Text& OwnText(SceneObject* o) { return *o->GetComponent<Text>(); }
  Text& RowText(SceneObject* o, int i) { return *o->transform().GetChild(i)->object().GetComponent<Text>(); }

  FixtureAssets assets;
  // Before the engine: they outlive it.
  FlowStandIn flowState;
  PauseStandIn pauseState;
  EmissionStandIn emissionState;
  std::unique_ptr<Engine> engine;
  LocalizationManager* loc = nullptr;
  FPSCounter* fps = nullptr;
  FlowStandIn* flow = &flowState;
  PauseStandIn* pause = &pauseState;
  EmissionStandIn* emission = &emissionState;
  HealthKitMindfulness* health = nullptr;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  TouchSensor* sensor = nullptr;
  Vec2 at_{100, 500};

 private:
  std::vector<Touch> fingers_;
  bool phaseNext_ = false;
  float dir_ = 1;
};

}  // namespace lull::testing
