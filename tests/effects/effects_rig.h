// A fresh engine for the visual effects: a 1080 × 1920 screen at 60 frames per second, a real
// touch sensor (without a frame-rate meter its speed window holds 0.5 s × 30 = 15 samples), an
// optional screen flow's shared members (the menu page current, its overlay shown or faded out)
// registered on the rig's engine, and one finger scripted frame by frame.
// On this screen one reference unit is 1920 ÷ 1136 pixels along either axis.
#pragma once

#include <cstdlib>

#include "core/touch_sensor.h"
#include "platform/scene/engine.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull::testing {

inline EngineServices WithAssets() {
  EngineServices s;
  if (const char* dir = std::getenv("LULL_ASSETS_DIR")) s.assetsRoot = dir;
  return s;
}

struct EffectsRig {
  static constexpr float kDt = 1.f / 60;
  static constexpr float kPixelsPerUnit = 1920.f / 1136;  // screen pixels per reference unit
  static constexpr float kGoodPace = 5;                   // reference units per frame, inside [1, 10]
  static constexpr float kFastPace = 20;                  // above maxSpeed × hardSpeedLimit

  EffectsRig() : engine(WithAssets()) {
    engine.log().echoToStderr = false;
    scene = &engine.CreateEmptyScene();
    sensor = &scene->CreateObject("Touch Sensor").AddComponent<TouchSensor>();
  }

  // The menu page is current with its overlay faded out (the user exercises) until a test shows it.
  FlowStandIn& AddFlow() {
    flowState.Set(0, true);
    engine.singletons().Register<UIFlowState>(flowState);
    flow = &flowState;
    return flowState;
  }
  void Activate() { engine.ActivateScene(); }

  // One frame with the finger down, moved `units` reference units since the previous frame
  // (touching down first if it was up). The finger runs back and forth across the middle of the
  // screen, so every frame's travel is exactly `units`.
  void Move(float units = kGoodPace) {
    lull::Touch t{0, finger, {}, TouchPhase::Began};
    if (down) {
      float px = units * kPixelsPerUnit;
      if (finger.x + direction * px > 980 || finger.x + direction * px < 100) direction = -direction;
      finger.x += direction * px;
      t = {0, finger, {direction * px, 0}, px > 0 ? TouchPhase::Moved : TouchPhase::Stationary};
    }
    down = true;
    engine.input().BeginFrame();
    engine.input().SetTouches(std::span<const lull::Touch>(&t, 1));
    engine.Frame(kDt);
  }
  void Move(float units, int frames) {
    for (int i = 0; i < frames; ++i) Move(units);
  }
  // Frames with no finger on the screen.
  void Lift(int frames = 1) {
    down = false;
    for (int i = 0; i < frames; ++i) {
      engine.input().BeginFrame();
      engine.input().SetTouches({});
      engine.Frame(kDt);
    }
  }

  FlowStandIn flowState;  // before the engine: it outlives it
  Engine engine;
  Scene* scene = nullptr;
  TouchSensor* sensor = nullptr;
  FlowStandIn* flow = nullptr;
  Vec2 finger{540, 960};
  float direction = 1;
  bool down = false;
};

}  // namespace lull::testing
