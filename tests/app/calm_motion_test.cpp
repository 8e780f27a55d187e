// Calm motion (the "reduce motion" setting): without a stored choice it follows the device's
// preference (a browser's prefers-reduced-motion; the desktop reports none), a stored choice beats
// it, and a change is stored. On, the menu's invitation stops pulsing, the pause overlay leaves the
// camera where it stands, and the field still grows as the session goes well.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

using nlohmann::json;

TEST(CalmMotion, TheStoredChoiceBeatsTheDevicesPreferenceAndAChangeIsStored) {
  struct Case {
    bool devicePrefers;
    int stored;  // -1: nothing stored
    bool calm;
  } const cases[] = {{false, -1, false}, {true, -1, true}, {true, 0, false}, {false, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "device " << c.devicePrefers << ", stored " << c.stored);
    EngineServices services;
    services.assetsRoot = testing_app::Env("LULL_ASSETS_DIR", "assets");
    Engine engine(std::move(services));
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
    engine.device().prefersReducedMotion = c.devicePrefers;
    if (c.stored >= 0) engine.settings().SetInt(UIFlow::keyReduceMotion, c.stored);
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex("exercise"));
    engine.Frame(1.f / 60);
    UIFlow* flow = engine.scene()->FindComponent<UIFlow>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->reduceMotion, c.calm);
    flow->OnReduceMotionChange(!c.calm);
    EXPECT_EQ(flow->reduceMotion, !c.calm);
    EXPECT_EQ(engine.settings().GetInt(UIFlow::keyReduceMotion, -1), c.calm ? 0 : 1);
  }
}

// The menu twice, a stroke that grows the field, the pause held: the overlay's camera pulls back
// as soon as the field is larger than the view (a zoom factor that makes the small field of a short
// test "large").
json RunPause(bool calm) {
  json s = testing_app::Scenario("exercise_pause");
  s["store"]["reduceMotion"] = {"int", calm ? 1 : 0};
  s["store"]["instructions"] = {"int", 1};
  s["set"] = {{"*:PauseStats.zoomFactor", 12}};
  json steps = json::array({{{"wait", 1.0}}, {{"snapshot", "menu a"}}, {{"wait", 0.8}}, {{"snapshot", "menu b"}}});
  for (const json& st : s["steps"]) steps.push_back(st);
  s["steps"] = steps;
  return testing_app::Simulate(s);
}

TEST(CalmMotion, NoPulseNoPauseZoomTheFieldStillGrows) {
  const char* intro = "Canvas/Scroll View/Content/Menu Page/Intro Group/Intro";
  auto alpha = [&](const json& r, const char* snap) {
    return r["snapshots"][snap][intro]["Text"]["color"][3].get<float>();
  };
  auto cameraZ = [](const json& r, const char* snap) {
    return r["snapshots"][snap]["Main Camera"]["Transform"]["localPosition"][2].get<float>();
  };
  auto size = [](const json& r, const char* snap) {
    return r["snapshots"][snap]["Progress Emitter"]["ParticleEmission"]["size"].get<float>();
  };
  const json lively = RunPause(false), calm = RunPause(true);
  ASSERT_TRUE(lively.contains("snapshots") && calm.contains("snapshots"));

  EXPECT_GT(std::abs(alpha(lively, "menu a") - alpha(lively, "menu b")), 0.05f) << "the invitation pulses";
  EXPECT_FLOAT_EQ(alpha(calm, "menu a"), alpha(calm, "menu b")) << "calm: it holds still";
  EXPECT_FLOAT_EQ(alpha(calm, "menu a"), 1.f);

  EXPECT_LT(cameraZ(lively, "paused"), cameraZ(lively, "touching") - 5) << "the overlay pulls the camera back";
  // The touch's own slow creep toward the field runs until the pause stops the clock.
  EXPECT_NEAR(cameraZ(calm, "paused"), cameraZ(calm, "touching"), 0.1f) << "calm: the camera stays";
  EXPECT_FLOAT_EQ(cameraZ(calm, "still_paused"), cameraZ(calm, "paused"));

  for (const json* r : {&lively, &calm}) {
    EXPECT_GT(size(*r, "touching"), size(*r, "menu b") * 2) << "a good stroke grows the field";
    EXPECT_GT(size(*r, "resumed"), size(*r, "touching"));
  }
}

}  // namespace
}  // namespace lull
