#include "app/scenes/session_test_scene.h"

#include <string>

#include "core/fps_counter.h"
#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "health/health_kit_mindfulness.h"
#include "localization/localization_manager.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene.h"
#include "platform/scene/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

// ---- test scaffolding: stand-ins for the upper layers, replaced when ui/ and effects/ land ----

// The menu fade of the screen flow, reduced to what the session needs: shown at start, out in one
// second of game time while the user touches, back in one second after touching ends.
class SessionTestFlow : public Component, public UIFlowState {
  LULL_COMPONENT(UIFlow)
 public:
  void OnActivate() override {
    engine().singletons().Register<UIFlowState>(*this, this);
    showMenu = true;
    alpha = 1;
  }
  const TouchSensor* sensor = nullptr;  // set by the builder

  void Inspect(Inspector& in) override { InspectState(in); }
  void Needs(Wiring& w) const override { w.Need(sensor, "TouchSensor"); }
  void OnFrame() override {
    float target = sensor && sensor->isTouching() ? 0.f : 1.f;
    alpha = mathf::MoveTowards(alpha, target, engine().time().deltaTime());
  }
};

// The pause overlay's request flag only; it also reports the global time scale so a scenario's
// snapshot shows the pause easing.
class SessionTestPause : public Component, public PauseStatsState {
  LULL_COMPONENT(PauseStats)
 public:
  void OnActivate() override { engine().singletons().Register<PauseStatsState>(*this, this); }
  void Inspect(Inspector& in) override {
    InspectState(in);
    in.Property("timeScale", engine().time().timeScale);
  }
};

// The progress emitter's size: grows half a size unit per second while the pace is good, settles
// back to its resting size otherwise.
class SessionTestEmission : public Component, public ParticleEmissionState {
  LULL_COMPONENT(ParticleEmission)
 public:
  void OnActivate() override {
    engine().singletons().Register<ParticleEmissionState>(*this, this);
    size_ = startSize;
  }
  const TouchSensor* sensor = nullptr;  // set by the builder

  void Inspect(Inspector& in) override { InspectState(in); }
  void Needs(Wiring& w) const override { w.Need(sensor, "TouchSensor"); }
  void OnFrame() override {
    float dt = engine().time().deltaTime();
    if (sensor && sensor->isGood()) size_ += 0.5f * dt;
    else
      size_ = mathf::MoveTowards(size_, startSize, 0.25f * dt);
  }
};

Text& AddText(Scene& scene, const std::string& name, SceneObject* parent) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.AddComponent<RectTransform>();
  return o.AddComponent<Text>();
}

}  // namespace

void BuildSessionTestScene(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();

  SceneObject& systems = scene.CreateObject("Systems");
  systems.AddComponent<LocalizationManager>();
  systems.AddComponent<FPSCounter>();
  auto& flow = systems.AddComponent<SessionTestFlow>();
  systems.AddComponent<SessionTestPause>();
  auto& emission = systems.AddComponent<SessionTestEmission>();

  SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();

  SceneObject& health = scene.CreateObject("Health");
  HealthKitMindfulness& export_ = health.AddComponent<HealthKitMindfulness>();
  export_.errorLabel = &AddText(scene, "HealthError", &canvasObj);

  SceneObject& sensorObj = scene.CreateObject("TouchSensor", &canvasObj);
  sensorObj.AddComponent<RectTransform>();
  TouchSensor& sensor = sensorObj.AddComponent<TouchSensor>();
  flow.sensor = emission.sensor = &sensor;
  sensor.settings = {{"id_easy", 1, 12, 1.1f}, {"id_medium", 1, 10, 1.1f}, {"id_hard", 2, 8, 1.1f}};

  SceneObject& last = scene.CreateObject("Last", &canvasObj);
  last.AddComponent<RectTransform>();
  sensor.lastGroup = &last.AddComponent<CanvasGroup>();
  sensor.lastGroup->alpha = 0;
  sensor.lastLabel = &AddText(scene, "Label", &last);
  sensor.lastText = &AddText(scene, "Value", &last);

  // Both statistics layouts: a text of its own (with sizes) and three rows (without).
  for (const char* name : {"StatsLabel", "StatsText"}) {
    SceneObject& o = scene.CreateObject(name, &canvasObj);
    o.AddComponent<RectTransform>();
    o.AddComponent<Text>();
    for (int i = 0; i < 3; ++i) AddText(scene, "Row" + std::to_string(i), &o);
    (std::string(name) == "StatsLabel" ? sensor.statsLabel : sensor.statsText) = &o;
  }
}

}  // namespace lull
