// A fresh engine on a 1080 × 1920 screen (no sound device, the shipped language files) with the
// flow scene built into it, and scripted mouse and key input stepping real frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/touch_sensor.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/ui/scroll_rect.h"
#include "tests/ui/flow_scene.h"
#include "ui/ui_flow.h"

namespace lull::testing {

class FlowFixture {
 public:
  static constexpr float kDt = 1.f / 60;

  explicit FlowFixture(FlowSceneOptions opt = {}, std::unique_ptr<SettingsStore> store = nullptr,
                       SystemLanguage language = SystemLanguage::English) {
    EngineServices services;
    services.assetsRoot = AssetsDir();
    if (store) services.settings = std::move(store);
    engine = std::make_unique<Engine>(std::move(services));
    engine->log().echoToStderr = false;
    engine->device().screenWidth = 1080;
    engine->device().screenHeight = 1920;
    engine->device().systemLanguage = language;
    engine->System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    s = BuildFlowScene(engine->CreateEmptyScene(), opt);
  }

  // Activates the scene and runs frames until the string table has arrived.
  void Start() {
    engine->ActivateScene();
    for (int i = 0; i < 3; ++i) Frame();
  }

  // One frame with the mouse at `px` (screen pixels), held or not.
  void Mouse(Vec2 px, bool held, float dt = kDt) {
    pointer_ = px;
    held_ = held;
    Frame(dt);
  }
  void Frame(float dt = kDt) {
    Input& in = engine->input();
    in.BeginFrame();
    in.SetMouse({pointer_.x, pointer_.y, 0}, held_);
    in.SetKey(Key::Escape, escape_);
    in.SetKey(Key::Space, space_);
    engine->Frame(dt);
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames with the pointer held, swept back and forth across the screen by `step` pixels a frame
  // (about 0.59 reference units per pixel on this screen).
  void Stroke(int frames, float step, float dt = kDt) {
    held_ = true;
    for (int i = 0; i < frames; ++i) {
      float next = pointer_.x + step * dir_;
      if (next > 1000 || next < 80) dir_ = -dir_;
      pointer_.x += step * dir_;
      Frame(dt);
    }
  }
  void Release(int frames = 1, float dt = kDt) {
    held_ = false;
    Frames(frames, dt);
  }
  // Presses at `from` and drags straight to `to` over `steps` frames, without releasing.
  void DragTo(Vec2 from, Vec2 to, int steps) {
    Mouse(from, true);
    for (int i = 1; i <= steps; ++i)
      Mouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
  }
  // One press of the back key (down for one frame, then up).
  void Back() {
    escape_ = true;
    Frame();
    escape_ = false;
    Frame();
  }
  void HoldSpace(bool on) { space_ = on; }

  float p() const { return s.scroll->verticalNormalizedPosition(); }
  SettingsStore& store() { return engine->settings(); }
  int Count(const char* event) const { return engine->analytics().Count(event); }
  // "distraction" events with this type.
  int Distractions(std::string_view type) const {
    int n = 0;
    for (auto& e : engine->analytics().events())
      if (e.event == "distraction")
        for (auto& [k, v] : e.props)
          if (k == "type" && v == type) ++n;
    return n;
  }

  std::unique_ptr<Engine> engine;
  FlowScene s;

 private:
  Vec2 pointer_{540, 960};
  bool held_ = false;
  bool escape_ = false;
  bool space_ = false;
  float dir_ = 1;
};

}  // namespace lull::testing
