// The float scene run the way `lull sim` runs it: a finger held on the screen hangs a rope ("touch0")
// on the body and moves it; and, for both the float and the rhythm scene, every scene reference the
// components hold is set, and every text fits its box in all eleven languages on the narrowest and
// the widest screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "app/string_ids.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scenario_runner.h"
#include "platform/scene/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/testing/shipped_languages.h"

namespace lull {
namespace {

using nlohmann::json;

std::string AssetsDir() {
  const char* a = std::getenv("LULL_ASSETS_DIR");
  return a ? a : "assets";
}

ScenarioOptions Options() {
  ScenarioOptions o;
  o.scenes = ProgramScenes();
  o.assetsRoot = AssetsDir();
  o.screenCenterOf = [](SceneObject& obj) -> std::optional<Vec2> {
    if (!obj.GetComponent<RectTransform>()) return std::nullopt;
    return UiSystem::ScreenCenterOf(obj);
  };
  return o;
}

json RunSim(const json& scenario) {
  ScenarioResult r = RunScenario(scenario.dump(), Options());
  EXPECT_TRUE(r.ok) << r.error;
  return r.report;
}

struct Screen {
  const char* name;
  int width, height;
};

float BodyY(const json& view) { return view.at("Body").at("Transform").at("localPosition").at(1).get<float>(); }

// A finger pressed a little above the body and drawn slowly down the screen: 200 pixels a second
// on a 1920-pixel screen is 0.17 % of the height per sample, inside the ropes' pull-speed band, so
// the rope holds while the finger does.
json HoldAndPull(bool touch) {
  json steps = json::array({{{"wait", 0.5}}, {{"snapshot", "before"}}});
  if (touch) {
    steps.push_back({{"press", {540, 1150}}});
    steps.push_back({{"move", {540, 950}}, {"seconds", 1}});
    steps.push_back({{"snapshot", "held"}});
    steps.push_back({{"move", {540, 750}}, {"seconds", 1}});
    steps.push_back({{"snapshot", "late"}});
    steps.push_back({{"release", true}});
  } else {
    steps.push_back({{"wait", 1}});
    steps.push_back({{"snapshot", "held"}});
    steps.push_back({{"wait", 1}});
    steps.push_back({{"snapshot", "late"}});
  }
  steps.push_back({{"wait", 0.5}});
  steps.push_back({{"snapshot", "after"}});
  return RunSim({{"scene", "float"}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
}

TEST(FloatSceneTest, AHeldFingerHangsARopeOnTheBodyAndMovesIt) {
  const json touched = HoldAndPull(true);
  const json& s = touched.at("snapshots");
  EXPECT_FALSE(s.at("before").contains("touch0"));
  ASSERT_TRUE(s.at("held").contains("touch0"));
  ASSERT_TRUE(s.at("late").contains("touch0")) << "the rope broke while the finger pulled inside the band";
  EXPECT_FALSE(s.at("after").contains("touch0")) << "lifting the finger ends the rope";

  // The rope's line runs from the finger's point on the touch plane to the body.
  const json& line = s.at("held").at("touch0").at("LineRenderer");
  EXPECT_EQ(line.at("positionCount"), 2);
  const json& buoyancy = s.at("late").at("Body").at("Buoyancy");
  ASSERT_EQ(buoyancy.at("ropes").size(), 1u);
  EXPECT_EQ(buoyancy.at("ropes").at(0).at("touchID"), 0);
  EXPECT_LT(buoyancy.at("ropes").at(0).at("stress").get<float>(), 1.f);

  // The body moves, and differently from a body nobody touches: the rope pulls it.
  const json untouched = HoldAndPull(false);
  const float start = BodyY(s.at("before"));
  EXPECT_GT(std::abs(BodyY(s.at("late")) - start), 0.05f);
  EXPECT_GT(std::abs(BodyY(s.at("late")) - BodyY(untouched.at("snapshots").at("late"))), 0.05f);
  EXPECT_FALSE(untouched.at("snapshots").at("late").contains("touch0"));
}

// The name of the i-th of a run of snapshots.
std::string Tick(int i) {
  std::string name = "t";
  name += std::to_string(i);
  return name;
}

// Fast strokes up and down the screen pull far outside the ropes' band: the stress sound, the
// bubbles and the body's hum rise with the strain, then the rope snaps with its sound while the
// finger is still down.
TEST(FloatSceneTest, PullingFastStrainsTheRopeUntilItSnaps) {
  json steps = json::array({{{"wait", 0.5}},
                            {{"snapshot", "calm"}},
                            {{"press", {540, 1150}}},
                            {{"move", {540, 150}}, {"seconds", 0.4}},
                            {{"snapshot", "strained"}}});
  constexpr int kChecks = 20;  // every 0.1 s of further fast strokes
  for (int i = 0; i < kChecks; ++i) {
    steps.push_back({{"move", {540, i % 8 < 4 ? 1800 : 150}}, {"seconds", 0.1}});
    steps.push_back({{"snapshot", Tick(i)}});
  }
  steps.push_back({{"release", true}});
  const json report = RunSim({{"scene", "float"}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
  const json& s = report.at("snapshots");

  auto volume = [](const json& view, const char* path) {
    return view.at(path).at("AudioSource").at("volume").get<float>();
  };
  EXPECT_EQ(volume(s.at("calm"), "Rope Stress"), 0.f);
  EXPECT_TRUE(s.at("calm").at("Rope Stress").at("AudioSource").at("isPlaying").get<bool>())
      << "the creak loops silently";
  EXPECT_TRUE(s.at("calm").at("Body").at("AudioSource").at("isPlaying").get<bool>());
  EXPECT_FALSE(s.at("calm").at("Body/Bubbles").at("ParticleSystem").at("emission.enabled").get<bool>());

  const json& strained = s.at("strained");
  ASSERT_TRUE(strained.contains("touch0"));
  EXPECT_GT(volume(strained, "Rope Stress"), 0.2f);
  EXPECT_TRUE(strained.at("Body/Bubbles").at("ParticleSystem").at("emission.enabled").get<bool>());
  EXPECT_GT(volume(strained, "Body"), 0.f);

  // The first view without the rope comes within 0.1 s of the snap, while its 0.5 s sound plays.
  int snapped = -1;
  for (int i = 0; i < kChecks && snapped < 0; ++i)
    if (!s.at(Tick(i)).contains("touch0")) snapped = i;
  ASSERT_GE(snapped, 0) << "the rope never snapped";
  EXPECT_TRUE(s.at(Tick(snapped)).at("Rope Snap").at("AudioSource").at("isPlaying").get<bool>());
  bool logged = false;
  for (const json& l : report.at("log")) logged = logged || l.at("line").get<std::string>().starts_with("Broken : ");
  EXPECT_TRUE(logged);
}

// What the scene's words invite ("Hold it by a rope. Move slowly") keeps the rope: a finger held
// still, drifting up, or circling at a relaxed pace.
TEST(FloatSceneTest, ARelaxedHandKeepsItsRope) {
  struct Case {
    const char* what;
    json moves;  // after the press at (540, 1150)
  };
  json circle = json::array();
  for (int i = 1; i <= 32; ++i) {  // a circle of 150 pixels, once every 4 s, twice
    const double a = i * 3.14159265 / 8;
    circle.push_back({{"move", {540 + 150 * std::sin(a), 1000 + 150 * std::cos(a)}}, {"seconds", 0.25}});
  }
  const Case cases[] = {
      {"held still", json::array({{{"wait", 6}}})},
      {"drifting up", json::array({{{"move", {540, 1700}}, {"seconds", 4}}})},
      {"drifting down", json::array({{{"move", {540, 400}}, {"seconds", 4}}})},
      {"circling", circle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = json::array({{{"wait", 0.5}}, {{"press", {540, 1150}}}});
    for (const json& m : c.moves) steps.push_back(m);
    steps.push_back({{"snapshot", "end"}});
    const json report = RunSim({{"scene", "float"}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
    EXPECT_TRUE(report.at("snapshots").at("end").contains("touch0")) << "the rope held";
    for (const json& l : report.at("log")) EXPECT_FALSE(l.at("line").get<std::string>().starts_with("Broken : "));
  }
}

// Where the body is drawn, in fractions of the screen from the bottom-left corner, and its radius in
// fractions of the height and of the width: the main camera looks along +z with a vertical field of
// view, the screen's aspect across.
struct OnScreen {
  float x, y, rx, ry;
};
OnScreen Project(const json& view, float aspect) {
  const json& cam = view.at("Main Camera");
  const json& p = view.at("Body").at("Transform").at("localPosition");
  const json& c = cam.at("Transform").at("localPosition");
  const float fov = cam.at("Camera").at("fieldOfView").get<float>();
  const float depth = p.at(2).get<float>() - c.at(2).get<float>();
  const float half = depth * std::tan(fov * 0.5f * 3.14159265f / 180);
  const float radius = view.at("Body").at("Transform").at("localScale").at(1).get<float>() * 0.5f;
  return {0.5f + (p.at(0).get<float>() - c.at(0).get<float>()) / (2 * half * aspect),
          0.5f + (p.at(1).get<float>() - c.at(1).get<float>()) / (2 * half), radius / (2 * half * aspect),
          radius / (2 * half)};
}

// Hostile hands: however the ropes are pulled, the body stays wholly on the screen, above the
// "Next exercise" button, and is never drawn far under its depth limit.
TEST(FloatSceneTest, NoPullCarriesTheBodyOffTheScreenOrBehindTheButton) {
  struct Case {
    const char* what;
    json steps;
  };
  auto press = [](double x, double y) { return json{{"press", {x, y}}}; };
  auto move = [](double x, double y, double s) { return json{{"move", {x, y}}, {"seconds", s}}; };
  auto wait = [](double s) { return json{{"wait", s}}; };
  json shake = json::array({press(540, 1100)});
  for (int i = 0; i < 12; ++i) shake.push_back(move(540, i % 2 ? 1850 : 60, 0.12));
  const Case cases[] = {
      {"a fast pull to the bottom edge, held there", json::array({press(540, 1100), move(540, 4, 0.3), wait(3)})},
      {"a long steady pull down, held there", json::array({press(540, 1100), move(540, 4, 2), wait(4)})},
      {"a fast pull up past the surface", json::array({press(540, 1100), move(540, 1915, 0.3), wait(3)})},
      {"into the bottom-left corner", json::array({press(540, 1100), move(4, 4, 1), wait(3)})},
      {"into the bottom-right corner, fast", json::array({press(540, 1100), move(1076, 4, 0.2), wait(3)})},
      {"pressed beside it and pushed across", json::array({press(60, 1100), move(1076, 1100, 0.4), wait(3)})},
      {"shaken up and down", shake},
      {"nobody touching for half a minute", json::array({wait(30)})},
  };
  for (const Screen& screen : {Screen{"9:16", 1080, 1920}, Screen{"9:21", 1080, 2520}, Screen{"4:3", 1600, 1200}}) {
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // The button's top edge: its bottom offset and height over the canvas height (1136).
    const float buttonTop = (44.f + 76.f) / 1136.f;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + screen.name);
      json steps = json::array({wait(0.5)});
      int ticks = 0;
      for (json step : c.steps) {
        if (step.contains("press")) {
          step["press"][0] = step["press"][0].get<double>() * screen.width / 1080;
          step["press"][1] = step["press"][1].get<double>() * screen.height / 1920;
        }
        if (step.contains("move")) {
          step["move"][0] = step["move"][0].get<double>() * screen.width / 1080;
          step["move"][1] = step["move"][1].get<double>() * screen.height / 1920;
        }
        // Looked at every tenth of a second along the way.
        const double seconds = step.contains("seconds") ? step["seconds"].get<double>() : step.value("wait", 0.0);
        if (seconds <= 0.1) {
          steps.push_back(step);
          steps.push_back({{"snapshot", Tick(ticks++)}});
          continue;
        }
        const int n = static_cast<int>(std::ceil(seconds / 0.1));
        if (step.contains("wait")) {
          for (int i = 0; i < n; ++i) {
            steps.push_back(wait(seconds / n));
            steps.push_back({{"snapshot", Tick(ticks++)}});
          }
        } else {
          steps.push_back(step);  // a move is looked at where it ends
          steps.push_back({{"snapshot", Tick(ticks++)}});
        }
      }
      const json report = RunSim(
          {{"scene", "float"}, {"screen", {{"width", screen.width}, {"height", screen.height}}}, {"steps", steps}});
      const float maxDepth = report.at("final").at("Body").at("Buoyancy").at("maxDepth").get<float>();
      for (int i = 0; i < ticks; ++i) {
        const json& view = report.at("snapshots").at(Tick(i));
        const OnScreen b = Project(view, aspect);
        EXPECT_GE(b.x - b.rx, 0.f) << Tick(i);
        EXPECT_LE(b.x + b.rx, 1.f) << Tick(i);
        EXPECT_LE(b.y + b.ry, 1.f) << Tick(i);
        EXPECT_GE(b.y - b.ry, buttonTop) << Tick(i) << ": behind the button";
        EXPECT_GE(view.at("Body").at("Transform").at("localPosition").at(1).get<float>(), maxDepth - 0.25f) << Tick(i);
      }
    }
  }
}

TEST(FloatSceneTest, TheAmbienceDeepensAsTheBodySinksToItsLimit) {
  const json report = RunSim(
      {{"scene", "float"},
       {"steps", json::array({{{"wait", 0.5}}, {{"snapshot", "high"}}, {{"wait", 20}}, {{"snapshot", "deep"}}})}});
  const json& high = report.at("snapshots").at("high");
  const json& deep = report.at("snapshots").at("deep");
  EXPECT_LT(BodyY(deep), BodyY(high));
  // Put back at the limit each physics step, it sinks a little within the step that follows.
  EXPECT_NEAR(BodyY(deep), deep.at("Body").at("Buoyancy").at("maxDepth").get<float>(), 0.05f);
  const float quiet = high.at("Depth Ambience").at("AudioSource").at("volume").get<float>();
  EXPECT_LT(quiet, 0.5f);
  EXPECT_EQ(deep.at("Depth Ambience").at("AudioSource").at("volume").get<float>(), 1.f);
}

// ---- both scenes ----

// Reference fields that may stay null in these scenes, and why.
const std::set<std::string> kOptionalReferences = {
    // The rhythm scene's sensor serves the tuning sliders only: the statistics and last-result
    // texts belong to the exercise scene's pages (the sensor skips a missing one).
    "TouchSensor.statsLabel",
    "TouchSensor.statsText",
    "TouchSensor.lastGroup",
    "TouchSensor.lastLabel",
    "TouchSensor.lastText",
    // A tilt tester judges the device's motion: the touch tester's hint and marker are never read.
    "TiltTester.helpText",
    "TiltTester.helper",
};

// Every field of every component in an inspector view whose value is null, as "Class.field" at
// "Path".
std::vector<std::string> NullReferences(const json& view) {
  std::vector<std::string> out;
  for (auto& [path, components] : view.items()) {
    for (auto& [cls, fields] : components.items()) {
      if (!fields.is_object()) continue;
      const std::string name = cls.substr(0, cls.find('#'));
      for (auto& [field, value] : fields.items()) {
        if (!value.is_null()) continue;
        const std::string key = name + "." + field;
        if (!kOptionalReferences.count(key)) out.push_back(key + " at " + path);
      }
    }
  }
  return out;
}

class SceneReferencesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneReferencesTest, EveryReferenceTheComponentsHoldIsSet) {
  // Run long enough for every start hook, a language load, and the tuning panel's first showing
  // (its slider helpers find their sliders when they start).
  json steps = json::array({{{"wait", 0.5}}});
  if (std::string(GetParam()) == "rhythm") {
    steps.push_back({{"call", "Canvas/Readouts:DeveloperReadouts.Toggle"}});
    steps.push_back({{"wait", 0.1}});
    steps.push_back({{"tap", "Canvas/Developer Tools/Tuning Button"}});
    steps.push_back({{"wait", 0.2}});
  }
  steps.push_back({{"snapshot", "shown"}});
  const json report =
      RunSim({{"scene", GetParam()}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
  const json& view = report.at("snapshots").at("shown");
  EXPECT_EQ(NullReferences(view), std::vector<std::string>{});
  EXPECT_EQ(report.at("crash_reports"), json::array());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReferencesTest, ::testing::Values("float", "rhythm"));

// Every text of a scene against its box, once the language file has arrived: a wrapping text's
// lines must fit its height, a single-line text its width.

class SceneTextFitTest : public ::testing::TestWithParam<std::tuple<const char*, SystemLanguage, Screen>> {};

TEST_P(SceneTextFitTest, EveryTextFitsItsBox) {
  const auto& [sceneName, language, screen] = GetParam();
  EngineServices services;
  services.assetsRoot = AssetsDir();
  Engine engine(std::move(services));
  engine.log().echoToStderr = false;
  engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
  engine.device().systemLanguage = language;
  engine.device().screenWidth = screen.width;
  engine.device().screenHeight = screen.height;
  engine.SetSceneList(ProgramScenes());
  const int index = engine.SceneIndex(sceneName);
  ASSERT_GE(index, 0);
  engine.LoadSceneNow(index);
  Scene& scene = *engine.scene();
  // Show every panel, so its texts are measured too.
  for (auto& o : scene.objects())
    if (!o->activeSelf()) o->SetActive(true);
  for (int i = 0; i < 10; ++i) {
    engine.input().BeginFrame();
    engine.Frame(1.f / 60);
  }
  LocalizationManager* loc = LocalizationManager::Instance();
  ASSERT_NE(loc, nullptr);
  ASSERT_FALSE(loc->strings.empty()) << "the language file did not load";
  engine.System<UiSystem>().RebuildLayout();

  auto fits = [](const Text& t, const std::string& shown) {
    const Rect r = t.rectTransform()->rect();
    const std::string where = t.object().Path() + " \"" + shown + "\" in a box of " + std::to_string(r.width) + " x " +
                              std::to_string(r.height);
    if (t.wrapping()) {
      EXPECT_LE(t.preferredHeight(), r.height + 0.5f) << where;
      EXPECT_LE(t.Layout(r.width).width, r.width + 0.5f) << where;
    } else {
      EXPECT_LE(t.preferredWidth(), r.width + 0.5f) << where;
      EXPECT_LE(t.preferredHeight(), r.height + 0.5f) << where;
    }
  };
  std::vector<Text*> texts;
  scene.FindComponents(texts, true);
  ASSERT_FALSE(texts.empty());
  for (Text* t : texts) {
    // Texts the components write while the scene runs are tried with their longest forms.
    const std::string path = t->object().Path();
    std::vector<std::string> shown;
    if (path == "Canvas/Hint") shown = {loc->GetString(ids::kFast), loc->GetString(ids::kSlow)};
    else if (path.ends_with("/Value"))
      shown = {"0.0012345678", "29.999998"};  // the widest shortest forms in range
    else if (path.ends_with("/FPS"))
      shown = {"1234.56 FPS"};
    else if (!t->text().empty())
      shown = {t->text()};
    const std::string before = t->text();
    for (const std::string& s : shown) {
      t->SetText(s);
      fits(*t, s);
    }
    t->SetText(before);
  }
}

constexpr const auto& kLanguages = testing::kShippedLanguages;

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTextFitTest,
                         ::testing::Combine(::testing::Values("float", "rhythm"), ::testing::ValuesIn(kLanguages),
                                            ::testing::Values(Screen{"tall_9_21", 1080, 2520},
                                                              Screen{"wide_4_3", 1600, 1200})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + ToString(std::get<1>(info.param)) + "_" +
                                  std::get<2>(info.param).name;
                         });

}  // namespace
}  // namespace lull
