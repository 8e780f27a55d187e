// The developer's frame-rate readout is not part of the product: hidden unless asked for, F3
// switches it, and the meter behind it keeps measuring for the touch sensor either way. And the
// rhythm scene's pace hint does not stay on the idle screen once nobody touches.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/app_options.h"
#include "app/scenes/scene_list.h"
#include "core/fps_counter.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scripted_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "tests/app/scenario_files.h"

namespace lull {
namespace {

using testing_app::Env;

class Program {
 public:
  Program(const char* scene, bool showFps = false) : engine_(Services()) {
    engine_.log().echoToStderr = false;
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine_.System<AppOptions>().showFps = showFps;
    engine_.device().screenWidth = 1080;
    engine_.device().screenHeight = 1920;
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex(scene));
  }
  Engine& engine() { return engine_; }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      input.Apply(engine_.input());
      engine_.Frame(1.f / 60);
    }
  }
  // The readout is seen when its text has content and its group lets it through.
  bool ReadoutSeen() {
    SceneObject* readouts = engine_.scene()->Find("Canvas/Readouts");
    SceneObject* fps = engine_.scene()->Find("Canvas/Readouts/FPS");
    if (!readouts || !fps) return false;
    return readouts->GetComponent<CanvasGroup>()->alpha > 0 && !fps->GetComponent<Text>()->text().empty() &&
           engine_.overlay().count() == 0;
  }
  ScriptedInput input;

 private:
  static EngineServices Services() {
    EngineServices s;
    s.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
    return s;
  }
  Engine engine_;
};

TEST(DeveloperReadouts, TheFrameRateReadoutIsHiddenUnlessAskedForAndF3SwitchesIt) {
  for (const char* scene : {"exercise", "float", "rhythm"}) {
    SCOPED_TRACE(scene);
    Program p(scene);
    p.Run(1.5);
    EXPECT_EQ(p.engine().overlay().count(), 0u) << "nothing drawn in the overlay pass";
    if (std::string(scene) == "float") continue;  // no touch sensor, so no meter either
    EXPECT_FALSE(p.ReadoutSeen());
    ASSERT_NE(FPSCounter::Instance(), nullptr);
    EXPECT_NEAR(FPSCounter::Instance()->fps(), 60, 0.5) << "the meter measures while hidden";

    p.input.SetKey(Key::F3, true);
    p.Run(0.1f);
    EXPECT_TRUE(p.ReadoutSeen()) << "F3 shows it";
    p.input.SetKey(Key::F3, false);
    p.Run(0.1f);
    p.input.SetKey(Key::F3, true);
    p.Run(0.1f);
    EXPECT_FALSE(p.ReadoutSeen()) << "and hides it again";

    Program asked(scene, true);
    asked.Run(1.5);
    EXPECT_TRUE(asked.ReadoutSeen()) << "--show-fps shows it from the start";
  }
}

TEST(RhythmScene, ThePaceHintFadesOutOnceNobodyTouches) {
  Program p("rhythm");
  p.Run(1);
  // A stroke at the tester's pace (7 pixels a frame down a 1920-pixel screen) lifts its goodness;
  // then a rush, so its hint speaks.
  p.input.Press({540, 1700});
  float y = 1700;
  for (int i = 0; i < 120; ++i) {
    p.input.MoveTo({540, y -= 7});
    p.Run(1.f / 60 + 1e-4f);
  }
  for (int i = 0; i < 20; ++i) {
    p.input.MoveTo({540, y -= 30});
    p.Run(1.f / 60 + 1e-4f);
  }
  const Text& hint = *p.engine().scene()->Find("Canvas/Hint")->GetComponent<Text>();
  ASSERT_FALSE(hint.text().empty()) << "the tester gave its hint";
  EXPECT_GT(hint.color().a, 0.9f) << "shown while the finger is down";
  p.input.Release();
  p.Run(4);
  EXPECT_LT(hint.color().a, 0.05f) << "gone from the idle screen: \"" << hint.text() << "\"";
  p.input.Press({540, 1000});
  p.Run(0.5f);
  EXPECT_GT(hint.color().a, 0.3f) << "back with the next touch";
}

}  // namespace
}  // namespace lull
