// A fresh engine on a 1080 × 1920 screen with one full-screen canvas, and scripted mouse input that
// steps real frames: the base of the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/fontconfig_fonts.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lull::testing {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60;

  UiTest() {
    engine.log().echoToStderr = false;
    engine.device().screenWidth = 1080;
    engine.device().screenHeight = 1920;
    scene = &engine.CreateEmptyScene();
    canvasObj = &scene->CreateObject("Canvas");
    canvas = &canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>();
  }

  // A child element of `size` canvas units centred at `pos` relative to the parent's centre.
  SceneObject& Element(const std::string& name, SceneObject* parent = nullptr, Vec2 size = {100, 100}, Vec2 pos = {}) {
    SceneObject& o = scene->CreateObject(name, parent ? parent : canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return o;
  }
  static RectTransform& Rt(SceneObject& o) { return *o.GetComponent<RectTransform>(); }

  void Start() {
    engine.ActivateScene();
    Frame();
  }
  void Frame(float dt = kDt) { engine.Frame(dt); }
  UiSystem& ui() { return engine.System<UiSystem>(); }

  // One frame with the mouse at `px` (screen pixels), held or not.
  void Mouse(Vec2 px, bool held, float dt = kDt) {
    engine.input().BeginFrame();
    engine.input().SetMouse({px.x, px.y, 0}, held);
    engine.Frame(dt);
  }
  // Press at `from`, move to `to` in `steps` frames, optionally release there.
  void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
    Mouse(from, true);
    for (int i = 1; i <= steps; ++i)
      Mouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    if (release) Mouse(to, false);
  }
  void Tap(Vec2 px) {
    Mouse(px, true);
    Mouse(px, false);
  }
  // A canvas point (units from the centre) in screen pixels.
  Vec2 Px(Vec2 canvasUnits) const { return canvas->CanvasToScreen(canvasUnits); }

  // The desktop's fonts: what the texts lack is drawn with the system's fallback faces.
  static EngineServices SystemFonts() {
    EngineServices s;
    s.fonts = std::make_unique<FontconfigFonts>();
    return s;
  }
  Engine engine{SystemFonts()};
  Scene* scene = nullptr;
  SceneObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace lull::testing
