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

// A finger held still pulls at no speed, below the ropes' band: the stress sound, the bubbles and
// the body's hum rise with the strain, then the rope snaps with its sound while the finger is down.
TEST(FloatSceneTest, AFingerHeldStillStrainsItsRopeUntilItSnaps) {
  json steps = json::array({{{"wait", 0.5}}, {{"snapshot", "calm"}}, {{"press", {540, 1150}}}, {{"wait", 0.8}},
                            {{"snapshot", "strained"}}});
  constexpr int kChecks = 20;  // every 0.1 s up to 2.8 s after the press
  for (int i = 0; i < kChecks; ++i) {
    steps.push_back({{"wait", 0.1}});
    steps.push_back({{"snapshot", Tick(i)}});
  }
  steps.push_back({{"release", true}});
  const json report = RunSim({{"scene", "float"}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
  const json& s = report.at("snapshots");

  auto volume = [](const json& view, const char* path) { return view.at(path).at("AudioSource").at("volume").get<float>(); };
  EXPECT_EQ(volume(s.at("calm"), "Rope Stress"), 0.f);
  EXPECT_TRUE(s.at("calm").at("Rope Stress").at("AudioSource").at("isPlaying").get<bool>()) << "the creak loops silently";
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

TEST(FloatSceneTest, TheAmbienceDeepensAsTheBodySinksToItsLimit) {
  const json report = RunSim({{"scene", "float"},
                              {"steps", json::array({{{"wait", 0.5}}, {{"snapshot", "high"}}, {{"wait", 20}},
                                                     {{"snapshot", "deep"}}})}});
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
    steps.push_back({{"tap", "Canvas/Tuning Button"}});
    steps.push_back({{"wait", 0.2}});
  }
  steps.push_back({{"snapshot", "shown"}});
  const json report = RunSim({{"scene", GetParam()}, {"screen", {{"width", 1080}, {"height", 1920}}}, {"steps", steps}});
  const json& view = report.at("snapshots").at("shown");
  EXPECT_EQ(NullReferences(view), std::vector<std::string>{});
  EXPECT_EQ(report.at("crash_reports"), json::array());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReferencesTest, ::testing::Values("float", "rhythm"));

// Every text of a scene against its box, once the language file has arrived: a wrapping text's
// lines must fit its height, a single-line text its width.
struct Screen {
  const char* name;
  int width, height;
};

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
    const std::string where = t.object().Path() + " \"" + shown + "\" in a box of " +
                              std::to_string(r.width) + " x " + std::to_string(r.height);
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
    else if (path.ends_with("/Value")) shown = {"0.0012345678", "29.999998"};  // the widest shortest forms in range
    else if (path.ends_with("/FPS")) shown = {"1234.56 FPS"};
    else if (!t->text().empty()) shown = {t->text()};
    const std::string before = t->text();
    for (const std::string& s : shown) {
      t->SetText(s);
      fits(*t, s);
    }
    t->SetText(before);
  }
}

constexpr SystemLanguage kLanguages[] = {
    SystemLanguage::English, SystemLanguage::German,  SystemLanguage::French,
    SystemLanguage::Spanish, SystemLanguage::Italian, SystemLanguage::Danish,
    SystemLanguage::Swedish, SystemLanguage::Russian, SystemLanguage::Japanese,
    SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional,
};

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneTextFitTest,
    ::testing::Combine(::testing::Values("float", "rhythm"), ::testing::ValuesIn(kLanguages),
                       ::testing::Values(Screen{"tall_9_21", 1080, 2520}, Screen{"wide_4_3", 1600, 1200})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)) + "_" + ToString(std::get<1>(info.param)) + "_" +
             std::get<2>(info.param).name;
    });

}  // namespace
}  // namespace lull
