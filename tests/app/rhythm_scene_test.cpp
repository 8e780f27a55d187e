// The rhythm scene run the way `lull sim` runs it: steady strokes with short pauses raise the pace
// tester's goodness (and with it the background, the ambient loop and the halo), a hurried stroke
// brings the "slower" hint and a raised pitch; the tuning panel's sliders edit the touch sensor and
// its switch turns the guide dot on, and they are there only with the developer readouts; the
// next-scene and menu buttons of both scenes move on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

using nlohmann::json;

json RunRhythm(const json& steps, const char* scene = "rhythm") {
  ScenarioOptions o;
  o.scenes = ProgramScenes();
  const char* a = std::getenv("LULL_ASSETS_DIR");
  o.assetsRoot = a ? a : "assets";
  o.screenCenterOf = [](SceneObject& obj) -> std::optional<Vec2> {
    if (!obj.GetComponent<RectTransform>()) return std::nullopt;
    return UiSystem::ScreenCenterOf(obj);
  };
  const json scenario = {
      {"scene", scene}, {"language", "English"}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}};
  ScenarioResult r = RunScenario(scenario.dump(), o);
  EXPECT_TRUE(r.ok) << r.error;
  return r.report;
}

float Goodness(const json& view) { return view.at("Main Camera").at("TouchTester").at("goodness").get<float>(); }

// A stroke from near the top of a 1920-pixel screen down 800 pixels in 2.5 s: 5.3 pixels a frame
// at 60 per second, near the tester's target of 0.22 screen heights a second (7 pixels a frame).
void Stroke(json& steps, float seconds = 2.5f, float toY = 900) {
  steps.push_back({{"press", {540, 1700}}});
  steps.push_back({{"move", {540, toY}}, {"seconds", seconds}});
}

TEST(RhythmSceneTest, SteadyStrokesRaiseGoodnessAndAHurriedOneAsksToSlowDown) {
  json steps = json::array({{{"wait", 0.5}}, {{"snapshot", "before"}}});
  Stroke(steps);
  steps.push_back({{"release", true}});
  steps.push_back({{"wait", 0.5}});
  Stroke(steps);
  steps.push_back({{"snapshot", "steady"}});
  steps.push_back({{"release", true}});
  steps.push_back({{"wait", 0.5}});
  Stroke(steps, 0.4f, 300);  // 1400 pixels in 0.4 s: 58 pixels a frame
  steps.push_back({{"snapshot", "hurried"}});
  steps.push_back({{"release", true}});
  const json report = RunRhythm(steps);
  const json& before = report.at("snapshots").at("before");
  const json& steady = report.at("snapshots").at("steady");
  const json& hurried = report.at("snapshots").at("hurried");

  EXPECT_EQ(Goodness(before), 0.f);
  EXPECT_GT(Goodness(steady), 0.9f);
  EXPECT_LT(Goodness(hurried), Goodness(steady));

  // What follows the goodness: the ambient loop's volume, the halo's brightness, the background.
  const json& ambient = steady.at("Ambient");
  EXPECT_FLOAT_EQ(ambient.at("AudioSource").at("volume").get<float>(), Goodness(steady));
  EXPECT_GT(steady.at("Canvas/Halo").at("RawImage").at("color").at(0).get<float>(), 0.9f);
  EXPECT_EQ(before.at("Canvas/Halo").at("RawImage").at("color").at(0).get<float>(), 0.f);
  EXPECT_GT(steady.at("Main Camera").at("Camera").at("backgroundColor").at(2).get<float>(),
            before.at("Main Camera").at("Camera").at("backgroundColor").at(2).get<float>() + 0.15f);

  // The hint: quiet while the pace is good, "slower" once it is too fast, with the pitch raised.
  EXPECT_EQ(steady.at("Canvas/Hint").at("Text").at("text"), "");
  EXPECT_EQ(hurried.at("Canvas/Hint").at("Text").at("text"), "A little slower");
  EXPECT_LT(steady.at("Ambient").at("AudioSource").at("pitch").get<float>(), 1.f);  // a little slow
  EXPECT_GT(hurried.at("Ambient").at("AudioSource").at("pitch").get<float>(), 1.2f);

  // Sparks at the finger while all is good; the ones of the steady strokes are still in the air.
  EXPECT_EQ(before.at("Touch Particles").at("ParticleSystem").at("particleCount"), 0);
  EXPECT_GT(steady.at("Touch Particles").at("ParticleSystem").at("particleCount").get<int>(), 20);
}

TEST(RhythmSceneTest, TheTuningPanelEditsTheSensorAndSwitchesTheGuideDot) {
  json steps = json::array({{{"wait", 0.3}}, {{"snapshot", "user"}}});
  steps.push_back({{"call", "Canvas/Readouts:DeveloperReadouts.Toggle"}});  // F3
  steps.push_back({{"wait", 0.1}});
  steps.push_back({{"snapshot", "closed"}});
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Button"}});
  steps.push_back({{"wait", 0.1}});  // what the click activates starts in the next frame
  steps.push_back({{"snapshot", "open"}});
  // A tap in the middle of a slider's track sets the middle of its range.
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Panel/Min Speed"}});
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Panel/Max Speed"}});
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Panel/Lift Timeout"}});
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Panel/Guide Toggle"}});
  steps.push_back({{"snapshot", "tuned"}});
  steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Button"}});
  steps.push_back({{"wait", 0.2}});
  Stroke(steps, 0.5f, 1500);
  steps.push_back({{"snapshot", "guided"}});
  steps.push_back({{"release", true}});
  const json report = RunRhythm(steps);
  const json& s = report.at("snapshots");

  // A user sees neither the panel nor its button; the readouts bring both.
  EXPECT_FALSE(s.at("user").at("Canvas/Developer Tools").at("SceneObject").at("active").get<bool>());
  EXPECT_TRUE(s.at("closed").at("Canvas/Developer Tools").at("SceneObject").at("active").get<bool>());
  EXPECT_FALSE(s.at("closed").at("Canvas/Developer Tools/Tuning Panel").at("SceneObject").at("active").get<bool>());
  EXPECT_TRUE(s.at("open").at("Canvas/Developer Tools/Tuning Panel").at("SceneObject").at("active").get<bool>());
  EXPECT_FALSE(s.at("guided").at("Canvas/Developer Tools/Tuning Panel").at("SceneObject").at("active").get<bool>());

  // The sliders start at the sensor's values and write theirs into it, showing them.
  const json& opened = s.at("open").at("Canvas/Developer Tools/Tuning Panel/Min Speed/Value").at("Text").at("text");
  EXPECT_EQ(opened, "1");
  const json& sensor = s.at("tuned").at("Canvas/Touch Sensor").at("TouchSensor");
  struct Row {
    const char* slider;
    const char* field;
    float middle;
  };
  for (const Row& row : {Row{"Min Speed", "minSpeed", 2.5f}, Row{"Max Speed", "maxSpeed", 16},
                         Row{"Lift Timeout", "touchLiftTimeout", 1.5f}}) {
    const float v = sensor.at(row.field).get<float>();
    EXPECT_NEAR(v, row.middle, 0.01f) << row.field;
    const std::string shown = s.at("tuned")
                                  .at(std::string("Canvas/Developer Tools/Tuning Panel/") + row.slider + "/Value")
                                  .at("Text")
                                  .at("text");
    EXPECT_FLOAT_EQ(std::stof(shown), v) << row.slider;
  }

  // With the guide on, the marker leaves its place off screen and leads the finger down.
  EXPECT_FALSE(s.at("closed").at("Main Camera").at("TouchTester").at("trackPoint").get<bool>());
  EXPECT_TRUE(s.at("tuned").at("Main Camera").at("TouchTester").at("trackPoint").get<bool>());
  const float markerY = s.at("guided").at("Canvas/Track Area/Marker").at("Transform").at("localPosition").at(1);
  EXPECT_GT(markerY, -568.f);
  EXPECT_LT(markerY, 568.f);
  EXPECT_GT(s.at("closed").at("Canvas/Track Area/Marker").at("Transform").at("localPosition").at(1).get<float>(),
            568.f);
}

TEST(RhythmSceneTest, TheNextSceneAndMenuButtonsMoveOn) {
  // Float is followed by rhythm in the build order; rhythm by whatever comes next (or the first).
  const json fromFloat =
      RunRhythm(json::array({{{"wait", 0.2}}, {{"tap", "Canvas/Next Scene"}}, {{"wait", 0.1}}}), "float");
  EXPECT_TRUE(fromFloat.at("final").contains("Canvas/Developer Tools/Tuning Button"));
  EXPECT_FALSE(fromFloat.at("final").contains("Body"));

  const json fromRhythm = RunRhythm(json::array({{{"wait", 0.2}}, {{"tap", "Canvas/Next Scene"}}, {{"wait", 0.1}}}));
  EXPECT_FALSE(fromRhythm.at("final").contains("Tilt Tester"));

  // The on-screen way back lands on the exercise's menu from both scenes.
  for (const char* scene : {"float", "rhythm"}) {
    const json back =
        RunRhythm(json::array({{{"wait", 0.2}}, {{"tap", "Canvas/Menu Button"}}, {{"wait", 0.2}}}), scene);
    EXPECT_TRUE(back.at("final").contains("Canvas/Scroll View/Content/Menu Page")) << scene;
  }
}

}  // namespace
}  // namespace lull
