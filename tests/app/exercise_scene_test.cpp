// The "exercise" scene as a whole: the road of one session through the simulator (events, log lines
// and stored statistics in their order), presses and drags on the menu page, following the guide
// dot, the pause gesture, every scene reference set, and every text fitting its place in every
// language from 4:3 to 9:21.
#include <gtest/gtest.h>

#include "tests/app/scenario_files.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/app_options.h"
#include "app/scenes/exercise_scene.h"
#include "app/scenes/palette.h"
#include "app/scenes/scene_list.h"
#include "app/string_ids.h"
#include "core/touch_sensor.h"
#include "effects/particle_emission.h"
#include "localization/localization_manager.h"
#include "newsletter/newsletter_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/scenario_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/net/http_service.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/font_library.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "tests/testing/allocation_counter.h"
#include "tests/testing/scratch_dir.h"
#include "ui/pause_stats.h"
#include "ui/ui_flow.h"
#include "tests/testing/shipped_languages.h"

namespace lull {
namespace {

using nlohmann::json;
using P = ExercisePaths;

using testing_app::Env;
using testing_app::Scenario;
using testing_app::Simulate;

// ---- a live exercise scene driven frame by frame ----------------------------------------------

struct Screen {
  const char* name;
  int width, height;
};
// Portrait phones from 3:4 to 9:21, and a 4:3 landscape tablet.
const Screen kScreens[] = {{"9:16", 1080, 1920}, {"3:4", 1536, 2048}, {"9:21", 1080, 2520}, {"4:3", 2048, 1536}};

// A diary with a session on most of the last 14 days, the longest lengths and sizes the rows show,
// so the statistics page is as long as it gets and every diary text carries its widest content.
void SeedBusyDiary(Engine& e) {
  const double now = 1.77e9;  // seconds since 1970
  e.time().SetUtcStart(now);
  e.time().SetLocalOffset(0);
  for (int day = 0; day < 14; ++day) {
    if (day % 5 == 3) continue;
    DiaryEntry d;
    d.startMs = static_cast<int64_t>((now - 86400.0 * day - 600) * 1000);
    d.seconds = 86399 + static_cast<float>(day);  // a day's length: "23:59:59" and more
    d.endMs = d.startMs + static_cast<int64_t>(d.seconds * 1000) + 100;
    d.size = 999999;  // a size in kilometres
    d.difficulty = "id_difficulty_medium";
    d.difficultyValue = 0.5f;
    d.minSpeed = 0.8f;
    d.maxSpeed = 6.5f;
    d.lengthMinutes = 10;
    ASSERT_TRUE(e.settings().AddDiaryEntry(d));
  }
}

class Exercise {
 public:
  explicit Exercise(Screen screen = kScreens[0], SystemLanguage language = SystemLanguage::English,
                    std::function<void(Engine&)> seed = {})
      : engine_(Services()) {
    engine_.log().echoToStderr = false;
    // Sound renders into a buffer on the simulated clock, as in the simulator.
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
    engine_.device().screenWidth = screen.width;
    engine_.device().screenHeight = screen.height;
    engine_.device().systemLanguage = language;
    if (seed) seed(engine_);
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex("exercise"));
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return *engine_.scene(); }
  SceneObject& Object(const char* path) {
    SceneObject* o = scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class C> C& Get(const char* path) {
    C* c = Object(path).GetComponent<C>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  TouchSensor& sensor() { return Get<TouchSensor>(P::kTouchSensor); }
  UIFlow& flow() { return Get<UIFlow>(P::kHint); }
  ScrollRect& scroll() { return Get<ScrollRect>(P::kScrollView); }
  float page() { return scroll().verticalNormalizedPosition(); }
  float size() { return Get<ParticleEmission>(P::kEmitter).size(); }

  // Canvas units from the top of the screen to screen pixels (origin bottom-left).
  Vec2 FromTop(float canvasUnitsDown) {
    const float scale = static_cast<float>(engine_.device().screenHeight) / 1136.f;
    return {engine_.device().screenWidth * 0.5f, engine_.device().screenHeight - canvasUnitsDown * scale};
  }

  // Runs frames at 60 per second; `each` sees every frame before it runs.
  void Run(float seconds, const std::function<void(int)>& each = {}) {
    const int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) {
      if (each) each(i);
      finger.Apply(engine_.input());
      engine_.Frame(1.f / 60);
    }
  }
  // Moves the pressed finger in a straight line at a constant speed.
  void Move(Vec2 to, float seconds, const std::function<void(int)>& each = {}) {
    const Vec2 from = finger.position();
    const int n = static_cast<int>(std::lround(seconds * 60));
    Run(seconds, [&](int i) {
      finger.MoveTo(from + (to - from) * (static_cast<float>(i + 1) / static_cast<float>(n)));
      if (each) each(i);
    });
  }
  // Strokes up and down around a point at `pace` screen heights per second; 0.15 (2.8 reference
  // units per frame at 60 fps) is the relaxed slow stroke every difficulty accepts. Each leg runs
  // from the finger's place to the far end of a stroke 0.3 screen heights long.
  void Strokes(Vec2 around, float seconds, float pace = 0.15f) {
    const float h = static_cast<float>(engine_.device().screenHeight);
    const Vec2 top{around.x, around.y + 0.15f * h}, bottom{around.x, around.y - 0.15f * h};
    for (float done = 0; done < seconds;) {
      const Vec2 to = finger.position().y > around.y ? bottom : top;
      const float leg = std::min(std::fabs(to.y - finger.position().y) / (pace * h), seconds - done);
      Move(finger.position() + (to - finger.position()) * (leg * pace * h / std::fabs(to.y - finger.position().y)),
           leg);
      done += leg;
    }
  }

  ScriptedInput finger;

 private:
  static EngineServices Services() {
    EngineServices s;
    s.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
    return s;
  }
  Engine engine_;
};

// The empty middle of the menu page, between the how-to line and the settings card (canvas units
// below the top of the screen): nothing there catches the pointer.
constexpr float kEmptyMenuSpot = 330;

// ---- the road of one session -------------------------------------------------------------------

int IndexOf(const json& list, const std::function<bool(const json&)>& match) {
  for (size_t i = 0; i < list.size(); ++i)
    if (match(list[i])) return static_cast<int>(i);
  return -1;
}

TEST(ExerciseScene, OneSessionRunsTheRoadOfTheOverviewAndIsStored) {
  json r = Simulate(Scenario("exercise_session"));
  const json& log = r.at("log");
  const json& events = r.at("analytics");
  auto line = [&](const std::string& l) { return IndexOf(log, [&](const json& x) { return x.at("line") == l; }); };
  auto lineTime = [&](const std::string& l) { return log.at(static_cast<size_t>(line(l))).at("time").get<double>(); };

  // Activation: the sensor's reference screen (1080 x 1920 pixels).
  ASSERT_GE(line("Reference screen size: (639.0, 1136.0)"), 0);
  EXPECT_EQ(lineTime("Reference screen size: (639.0, 1136.0)"), 0);

  // The menu is shown; a press on its empty middle starts the session and the menu fades out.
  const json& menu = r.at("snapshots").at("menu");
  EXPECT_EQ(menu.at(P::kHint).at("UIFlow").at("menuAlpha"), 1);
  EXPECT_FALSE(menu.at(P::kTouchSensor).at("TouchSensor").at("isTouching"));
  const json& pressed = r.at("snapshots").at("pressed");
  EXPECT_TRUE(pressed.at(P::kTouchSensor).at("TouchSensor").at("isTouching"));
  EXPECT_LT(pressed.at(P::kHint).at("UIFlow").at("menuAlpha").get<double>(), 1);

  // For the first ten seconds the hint names the session length, from the language file.
  const json& early = r.at("snapshots").at("early");
  EXPECT_EQ(early.at(P::kHint).at("UIFlow").at("menuAlpha"), 0);
  EXPECT_EQ(early.at(P::kHint).at("Text").at("text"), "This pause is 10 minutes long");

  // A relaxed slow stroke keeps the pace good, and the field grows visibly within ten seconds.
  const json& ten = r.at("snapshots").at("ten_seconds");
  EXPECT_TRUE(ten.at(P::kTouchSensor).at("TouchSensor").at("isGood"));
  EXPECT_GT(ten.at(P::kEmitter).at("ParticleEmission").at("size").get<double>(), 3.0)
      << "at least three times the resting size";
  EXPECT_EQ(IndexOf(events,
                    [](const json& e) {
                      return e.at("event") == "distraction" && e.at("props").at("type") != "lifted_finger";
                    }),
            -1)
      << "no pace hint was ever reported";
  // The ambient loop has swelled in with the good pace.
  const json& ambient = r.at("snapshots").at("touching").at(P::kAmbient).at("AudioSource");
  EXPECT_TRUE(ambient.at("isPlaying"));
  EXPECT_NEAR(ambient.at("volume").get<double>(), 0.85, 1e-3);

  // The lift: after the lift timeout one "distraction", then the menu fades back in and the close
  // sends the timed "session_start", stores the session, exports it and logs in this order.
  const int lifted = IndexOf(events, [](const json& e) {
    return e.at("event") == "distraction" && e.at("props").value("type", "") == "lifted_finger";
  });
  const int started = IndexOf(events, [](const json& e) { return e.at("event") == "session_start"; });
  ASSERT_GE(lifted, 0);
  ASSERT_GE(started, 0);
  EXPECT_EQ(events.size(), 2u) << events.dump();
  EXPECT_LT(lifted, started);
  const double liftTime = events.at(static_cast<size_t>(lifted)).at("time").get<double>();
  const double closeTime = events.at(static_cast<size_t>(started)).at("time").get<double>();
  EXPECT_NEAR(closeTime - liftTime, 1.0, 0.05) << "the menu takes one second to fade back in";
  ASSERT_FALSE(events.at(static_cast<size_t>(started)).at("elapsed").is_null())
      << "timed from the ambient sound's start";
  EXPECT_GT(events.at(static_cast<size_t>(started)).at("elapsed").get<double>(), 10);

  ASSERT_GE(line("Session Saved!"), 0);
  ASSERT_GE(line("Data Written!"), 0);
  EXPECT_LT(line("Session Saved!"), line("Data Written!"));
  EXPECT_NEAR(lineTime("Session Saved!"), closeTime, 1e-4);

  // Stored statistics: one session of the touching time (plus the lift timeout it kept counting).
  const json& store = r.at("store");
  EXPECT_EQ(store.at("count"), json::array({"int", 1}));
  const double stored = store.at("totalTime").at(1).get<double>();
  EXPECT_EQ(store.at("maxTime").at(1).get<double>(), stored);
  EXPECT_NEAR(stored, 16.1, 0.2);
  EXPECT_GT(store.at("maxSize").at(1).get<double>(), 4);
  EXPECT_EQ(store.at("maxSize"), store.at("totalSize"));

  // The mindful session spans the stored time, ending at the close.
  ASSERT_EQ(r.at("health_writes").size(), 1u);
  EXPECT_EQ(r.at("health_writes").at(0).at("end"), "2026-03-01T07:30:18Z");
  EXPECT_EQ(r.at("health_writes").at(0).at("start"), "2026-03-01T07:30:02Z");

  // Back on the menu the result shows, and the statistics page lists the stored figures.
  const json& after = r.at("snapshots").at("menu_again");
  EXPECT_EQ(after.at(P::kHint).at("UIFlow").at("menuAlpha"), 1);
  EXPECT_EQ(after.at(std::string(P::kIntroGroup) + "/Last Result/Value").at("Text").at("text"), "00:00:16");
  EXPECT_EQ(after.at(std::string(P::kIntroGroup) + "/Last Result/Label").at("Text").at("text"), "Time");
  EXPECT_GT(after.at(std::string(P::kIntroGroup) + "/Last Result").at("CanvasGroup").at("alpha").get<double>(), 0.9);
  EXPECT_EQ(after.at(std::string(P::kStatsPage) + "/Table/Values/Count").at("Text").at("text"), "1");
  EXPECT_EQ(after.at(std::string(P::kStatsPage) + "/Table/Labels/Count").at("Text").at("text"), "Pauses");
  EXPECT_EQ(after.at(std::string(P::kStatsPage) + "/Table/Values/Longest").at("Text").at("text"), "00:00:16");
  EXPECT_TRUE(r.at("crash_reports").empty()) << r.at("crash_reports").dump();
}

// ---- presses and drags on the menu page ------------------------------------------------------

TEST(ExerciseScene, APressOnTheEmptyMenuStartsTheExerciseAndNeverMovesThePages) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Exercise ex(screen);
    ex.Run(1.5);
    ASSERT_EQ(ex.flow().menuAlpha(), 1);
    const Vec2 spot = ex.FromTop(kEmptyMenuSpot);
    EXPECT_EQ(ex.engine().System<UiSystem>().Raycast(spot), nullptr) << "the exercise area catches no raycasts";

    ex.finger.Press(spot);
    bool moved = false;
    // A slow stroke, the way a session begins.
    ex.Move(spot + Vec2{0, -0.1f * static_cast<float>(screen.height)}, 1.5f,
            [&](int) { moved = moved || ex.page() != 1.f || ex.scroll().isDragging(); });
    EXPECT_FALSE(moved) << "the pages stayed where they were";
    EXPECT_TRUE(ex.sensor().isTouching());
    EXPECT_TRUE(ex.sensor().isRunning());
    EXPECT_EQ(ex.flow().menuAlpha(), 0) << "the menu has faded out";
    EXPECT_FALSE(ex.Object(P::kIntroGroup).activeSelf()) << "the faded overlay is inactive";
    EXPECT_FALSE(ex.flow().showingStats());
  }
}

TEST(ExerciseScene, ADragThatStartsOnTheMenuContentMovesThePages) {
  struct Case {
    const char* what;
    std::function<Vec2(Exercise&)> start;
  };
  auto centreOf = [](const char* path) {
    return [path](Exercise& ex) { return UiSystem::ScreenCenterOf(ex.Object(path)); };
  };
  const Case cases[] = {
      {"the title", centreOf(P::kTitle)},
      {"the how-to line", centreOf("Canvas/Scroll View/Content/Menu Page/Intro Group/How To")},
      {"the arrow", centreOf(P::kArrow)},
      // A point of the settings card between its rows, on no control.
      {"the settings card",
       [](Exercise& ex) {
         Rect card = ex.Get<RectTransform>(P::kSettings).screenRect();
         return Vec2{card.x + card.width * 0.5f, card.y + card.height - 12 * card.height / 400};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exercise ex;
    ex.Run(1.5);
    const Vec2 start = c.start(ex);
    ASSERT_NE(ex.engine().System<UiSystem>().Raycast(start), nullptr) << "the menu's content catches the pointer";
    ex.finger.Press(start);
    float lowest = 1;
    ex.Run(1.f / 60);  // the press lands where it began
    ex.Move(start + Vec2{0, 0.5f * 1920}, 0.5f, [&](int) { lowest = std::min(lowest, ex.page()); });
    EXPECT_LT(lowest, 0.9f) << "the content followed the finger up";
    ex.finger.Release();
    ex.Run(1.5);
    EXPECT_TRUE(ex.flow().showingStats()) << "the release switched to the statistics page";
    EXPECT_LT(ex.page(), 0.5f);
  }
}

TEST(ExerciseScene, TheArrowButtonSwitchesToTheStatisticsPageAndBack) {
  Exercise ex;
  ex.Run(1.5);
  const Vec2 arrow = UiSystem::ScreenCenterOf(ex.Object(P::kArrow));
  ex.finger.Press(arrow);
  ex.Run(0.1);
  ex.finger.Release();
  ex.Run(2);
  EXPECT_TRUE(ex.flow().showingStats());
  EXPECT_EQ(ex.engine().analytics().Count("menu_open"), 1);
  // The arrow has moved with the page to the top of the screen; a tap there leads back.
  const Vec2 back = UiSystem::ScreenCenterOf(ex.Object(P::kArrow));
  EXPECT_GT(back.y, 0.9f * 1920);
  ex.finger.Press(back);
  ex.Run(0.1);
  ex.finger.Release();
  ex.Run(2);
  EXPECT_FALSE(ex.flow().showingStats());
  EXPECT_NEAR(ex.page(), 1, 1e-3);
}

// The statistics page reached at once, before the menu has ever fully shown, still shows what is
// stored (the figures were built only where a session closes, on the returned menu).
TEST(ExerciseScene, TheStatisticsPageReachedInTheFirstFramesShowsTheStoredFigures) {
  Exercise ex(kScreens[0], SystemLanguage::English, [](Engine& e) {
    e.settings().SetInt("count", 3);
    e.settings().SetFloat("totalTime", 400);
    e.settings().SetFloat("maxTime", 200);
  });
  ex.Run(0.1);
  const Vec2 arrow = UiSystem::ScreenCenterOf(ex.Object(P::kArrow));
  ex.finger.Press(arrow);
  ex.Run(0.1);
  ex.finger.Release();
  ex.Run(3);
  ASSERT_TRUE(ex.flow().showingStats());
  const std::string values = std::string(P::kStatsPage) + "/Table/Values/";
  EXPECT_EQ(ex.Get<Text>((values + "Count").c_str()).text(), "3");
  EXPECT_EQ(ex.Get<Text>((values + "Total").c_str()).text(), "00:06:40");
  EXPECT_EQ(ex.Get<Text>((values + "Longest").c_str()).text(), "00:03:20");
}

// ---- the tuning: human paces against the three difficulties ------------------------------------

TEST(ExerciseScene, EveryDifficultyTakesARelaxedStrokeAndRefusesARushOrAStop) {
  struct Case {
    float pace;  // screen heights per second
    bool good, fast, slow;
  };
  const Case cases[] = {
      {0.15f, true, false, false},   // relaxed and slow: 2.8 units per frame
      {0.08f, true, false, false},   // slower still
      {0.60f, false, true, false},   // a rush across the screen: 11 units per frame
      {0.012f, false, false, true},  // nearly still: 0.23 units per frame
  };
  for (float difficulty : {0.f, 0.5f, 1.f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << ", " << c.pace << " screen heights/s");
      Exercise ex(kScreens[0], SystemLanguage::English, [](Engine& e) { e.settings().SetInt("instructions", 0); });
      ex.Run(1.2);
      ex.flow().OnDifficultyChange(difficulty);
      ex.finger.Press(ex.FromTop(kEmptyMenuSpot));
      ex.Strokes(ex.FromTop(kEmptyMenuSpot), 2, c.pace);
      ASSERT_NEAR(ex.sensor().currentTime(), 2, 0.05) << "every frame of the strokes counted";
      EXPECT_EQ(ex.sensor().isGood(), c.good) << "speed " << ex.sensor().speed();
      EXPECT_EQ(ex.sensor().isTooFast(), c.fast);
      EXPECT_EQ(ex.sensor().isTooSlow(), c.slow);
    }
  }
}

// The menu hands the stored difficulty to the sensor at its activation, so the band and the label
// follow it from the first frame; a language load that fails (a folder without language files)
// changes nothing of that.
TEST(ExerciseScene, TheStoredDifficultyReachesTheSensorBeforeTheFirstFrameWhateverTheLoad) {
  struct Case {
    const char* what;
    std::string assets;
  };
  const testing::ScratchDir scratch("no-assets");
  const Case cases[] = {{"the language file loads", Env("LULL_ASSETS_DIR", "assets")},
                        {"the language file is missing", scratch.file("no_assets").string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineServices services;
    services.assetsRoot = c.assets;
    Engine engine(std::move(services));
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine.settings().SetFloat("difficulty", 1);
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex("exercise"));
    TouchSensor& sensor = *engine.scene()->Find(P::kTouchSensor)->GetComponent<TouchSensor>();
    EXPECT_EQ(sensor.minSpeed, ExerciseTuning::kPresets[2].minSpeed) << "before the first frame";
    EXPECT_EQ(sensor.maxSpeed, ExerciseTuning::kPresets[2].maxSpeed) << "before the first frame";
    for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(sensor.maxSpeed, ExerciseTuning::kPresets[2].maxSpeed);
    const Text& label =
        *engine.scene()->Find((std::string(P::kSettings) + "/Difficulty/Value").c_str())->GetComponent<Text>();
    EXPECT_EQ(label.text(), sensor.DifficultyName(1)) << "the label names the stored preset";
    EXPECT_FALSE(label.text().empty());
  }
}

// ---- the guided step and the pause gesture -----------------------------------------------------

TEST(ExerciseScene, FollowingTheGuideDotIsAGoodPaceAndLeadsPastTheGuidedStep) {
  Exercise ex;  // guided instructions on, as on a first start
  ex.Run(1.5);
  const Vec2 spot = ex.FromTop(kEmptyMenuSpot);
  ex.finger.Press(spot);
  // Strokes until the guide takes over.
  for (int i = 0; i < 40 && !ex.sensor().isInstruction(); ++i) ex.Strokes(ex.FromTop(560), 1);
  ASSERT_TRUE(ex.sensor().isInstruction()) << "the guided step began at size " << ex.size();
  const float atStart = ex.size();

  // The finger follows the dot; the sensor measures the dot, which moves at a good pace.
  SceneObject& dot = ex.Object(P::kDot);
  int frames = 0, good = 0;
  for (; frames < 60 * 40 && ex.sensor().isInstruction(); ++frames) {
    ex.finger.MoveTo(UiSystem::ScreenCenterOf(dot));
    ex.Run(1.f / 60);
    good += ex.sensor().isGood() ? 1 : 0;
  }
  EXPECT_FALSE(ex.sensor().isInstruction()) << "the guide let go once the field had grown past its step";
  EXPECT_GT(ex.size(), atStart + 2.5f);
  EXPECT_GT(good, frames * 9 / 10) << "the dot's pace stays in the band";
  EXPECT_EQ(ex.engine().analytics().Count("guide_circle_gone"), 1);

  // Free again, the session ends outside guided mode and is stored.
  ex.Strokes(ex.FromTop(560), 4);
  ex.finger.Release();
  ex.Run(3.5);
  EXPECT_EQ(ex.engine().settings().GetInt("count", 0), 1);
  EXPECT_TRUE(ex.engine().log().Contains("Session Saved!"));
}

TEST(ExerciseScene, TheBellRingsWhenTheChosenLengthPassesAndTheEndTextShows) {
  Exercise ex(kScreens[0], SystemLanguage::English, [](Engine& e) {
    e.settings().SetFloat("duration", 1);
    e.settings().SetInt("instructions", 0);
  });
  ex.Run(1.5);
  const Vec2 spot = ex.FromTop(kEmptyMenuSpot);
  ex.finger.Press(spot);
  AudioSource& bell = ex.Get<AudioSource>("Sound/Bell");
  ex.Strokes(spot, 59.5f);
  EXPECT_FALSE(bell.isPlaying());
  EXPECT_FALSE(ex.sensor().HasDurationEnded());
  ex.Strokes(spot, 1);
  EXPECT_TRUE(bell.isPlaying()) << "rung as the session clock passed one minute";
  EXPECT_TRUE(ex.sensor().HasDurationEnded());
  ex.Strokes(spot, 3);
  EXPECT_EQ(ex.Get<Text>(P::kInstruction).text(), LocalizationManager::Instance()->GetString(ids::kEnd));
}

TEST(ExerciseScene, TwoFingersPauseEverythingAndShowTheSessionSoFar) {
  json r = Simulate(Scenario("exercise_pause"));
  const json& held = r.at("snapshots").at("paused");
  EXPECT_EQ(held.at(P::kPauseStats).at("CanvasGroup").at("alpha"), 1);
  const json& sensor = held.at(P::kTouchSensor).at("TouchSensor");
  const double sessionTime = sensor.at("currentTime").get<double>();
  // The time text counts up to 1023/1024 of the session time (elastic ease), here 00:00:0x.
  EXPECT_EQ(held.at(std::string(P::kPauseStats) + "/Time Text").at("Text").at("text"),
            TouchSensor::FloatToTime(static_cast<float>(sessionTime * 1023 / 1024)));
  const json& later = r.at("snapshots").at("still_paused");
  EXPECT_EQ(later.at(P::kTouchSensor).at("TouchSensor").at("currentTime"), sensor.at("currentTime"))
      << "the session clock stands while paused";
  const json& resumed = r.at("snapshots").at("resumed");
  EXPECT_EQ(resumed.at(P::kPauseStats).at("CanvasGroup").at("alpha"), 0);
  EXPECT_GT(resumed.at(P::kTouchSensor).at("TouchSensor").at("currentTime").get<double>(), sessionTime);
  EXPECT_EQ(r.at("store").value("count", json()), json()) << "nothing stored while the finger stays down";
}

// ---- the controls and their handlers -----------------------------------------------------------

TEST(ExerciseScene, TheControlsReachTheirHandlers) {
  constexpr const char* kForm = "https://forms.example.org/lull";
  Exercise ex(kScreens[0], SystemLanguage::English, [](Engine& e) {
    e.System<AppOptions>().newsletterUrl = kForm;
    HttpClient& http = e.System<HttpService>().client();
    http.SetCannedOnly(true);
    http.SetCannedError(kForm, "Could not resolve host: forms.example.org");
  });
  ex.Run(1.5);
  SettingsStore& store = ex.engine().settings();
  auto obj = [&](const std::string& path) -> SceneObject& { return ex.Object(path.c_str()); };
  const std::string settings = P::kSettings, stats = P::kStatsPage;

  obj(settings + "/Difficulty Slider").GetComponent<Slider>()->SetValue(1);
  EXPECT_EQ(store.GetFloat("difficulty", -1), 1);
  EXPECT_EQ(obj(settings + "/Difficulty/Value").GetComponent<Text>()->text(), "Hard");
  EXPECT_EQ(ex.sensor().maxSpeed, ExerciseTuning::kPresets[2].maxSpeed);

  obj(settings + "/Duration Slider").GetComponent<Slider>()->SetValue(31);
  EXPECT_EQ(store.GetFloat("duration", -1), 31);
  EXPECT_EQ(obj(settings + "/Duration/Value").GetComponent<Text>()->text(), "No limit");
  EXPECT_EQ(ex.scene().Find(std::string(P::kIntroGroup) + "/Duration Small"), nullptr) << "one length on the menu";
  obj(settings + "/Duration Slider").GetComponent<Slider>()->SetValue(1);
  EXPECT_EQ(obj(settings + "/Duration/Value").GetComponent<Text>()->text(), "1 minute");
  obj(settings + "/Duration Slider").GetComponent<Slider>()->SetValue(31);
  EXPECT_FALSE(ex.flow().useDuration);

  obj(settings + "/Instructions Toggle").GetComponent<Toggle>()->SetIsOn(false);
  EXPECT_EQ(store.GetInt("instructions", -1), 0);
  EXPECT_FALSE(ex.flow().enableInstructions);

  // The newsletter form, on the statistics page: the button wakes for a valid address and the line
  // under the field says why it sleeps; a sign-up that cannot reach the form says so in the failure
  // colour and keeps the form, the address in it, with the button offering to try again.
  ex.flow().OnShowStats();
  ex.Run(1.5);
  ASSERT_TRUE(ex.flow().showingStats());
  Button& signUp = *obj(stats + "/Sign Up Button").GetComponent<Button>();
  InputField& email = *obj(stats + "/Email").GetComponent<InputField>();
  EXPECT_TRUE(email.object().activeInHierarchy());
  const Text& hint = *obj(stats + "/Newsletter Hint").GetComponent<Text>();
  ex.Run(0.1);
  EXPECT_EQ(hint.text(), "") << "nothing typed, nothing to explain";
  email.SetText("not an address");
  ex.Run(0.1);
  EXPECT_FALSE(signUp.interactable);
  EXPECT_EQ(hint.text(), "Enter an address like name@example.org");
  email.SetText("calm@example.org");
  ex.Run(0.1);
  EXPECT_TRUE(signUp.interactable);
  EXPECT_EQ(hint.text(), "");
  signUp.Press();
  ex.Run(0.3);
  EXPECT_EQ(store.GetString("Profile.email", ""), "calm@example.org");
  const Text& answer = *obj(stats + "/Confirmation").GetComponent<Text>();
  EXPECT_TRUE(answer.object().activeSelf());
  EXPECT_EQ(answer.text(), "The sign-up did not go through. Try again in a moment.");
  EXPECT_EQ(answer.color(), palette::kFailText) << "a failure looks like one";
  EXPECT_TRUE(email.object().activeSelf()) << "the form stays";
  EXPECT_EQ(email.text(), "calm@example.org") << "with the address in it";
  EXPECT_TRUE(signUp.object().activeSelf());
  EXPECT_EQ(obj(stats + "/Sign Up Button/Label").GetComponent<Text>()->text(), "Try again");

  obj(stats + "/Manual Button").GetComponent<Button>()->Press();
  const std::vector<std::string>& opened = ex.engine().deviceServices().openedUrls;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], ManualUrl(ex.engine().files().root(), "english.xml"));
  EXPECT_TRUE(opened[0].ends_with("/guide/english.html")) << opened[0];
  EXPECT_EQ(opened[0].rfind("file://", 0), 0u);

  // Clearing asks once more: the second tap clears.
  obj(stats + "/Clear Button").GetComponent<Button>()->Press();
  EXPECT_TRUE(store.HasKey("difficulty"));
  obj(stats + "/Clear Button").GetComponent<Button>()->Press();
  EXPECT_FALSE(store.HasKey("difficulty"));
  EXPECT_FALSE(store.HasKey("Profile.email"));

  obj(stats + "/Next Scene Button").GetComponent<Button>()->Press();
  ex.Run(1.f / 60);
  EXPECT_EQ(ex.scene().buildIndex(), 1) << "the next scene of the build order";
}

// Without a form address a sign-up could never work: the form is not offered at all, and the rest
// of the statistics page closes up; with one, the form posts there.
TEST(ExerciseScene, TheNewsletterIsOfferedOnlyWithAFormToPostTo) {
  const std::string stats = P::kStatsPage;
  const char* parts[] = {"/Newsletter Title", "/Newsletter Info", "/Email", "/Sign Up Button", "/Gap"};
  auto nextButtonTop = [&](Exercise& ex) {
    return ex.Get<RectTransform>((stats + "/Next Scene Button").c_str()).anchoredPosition().y;
  };
  Exercise plain;
  plain.flow().OnShowStats();
  plain.Run(1.5);
  EXPECT_EQ(plain.Get<NewsletterController>(P::kStatsPage).url, "");
  for (const char* part : parts) EXPECT_FALSE(plain.Object((stats + part).c_str()).activeInHierarchy()) << part;
  EXPECT_FALSE(plain.Object((stats + "/Confirmation").c_str()).activeInHierarchy());

  Exercise configured(kScreens[0], SystemLanguage::English,
                      [](Engine& e) { e.System<AppOptions>().newsletterUrl = "https://forms.example.org/lull"; });
  configured.flow().OnShowStats();
  configured.Run(1.5);
  EXPECT_EQ(configured.Get<NewsletterController>(P::kStatsPage).url, "https://forms.example.org/lull");
  for (const char* part : parts) EXPECT_TRUE(configured.Object((stats + part).c_str()).activeInHierarchy()) << part;
  EXPECT_GT(nextButtonTop(plain), nextButtonTop(configured) + 200) << "the page closed up without the form";
}

TEST(ExerciseScene, TheUserGuideIsFoundNextToTheShippedFolder) {
  namespace fs = std::filesystem;
  const testing::ScratchDir scratch("manual");
  const fs::path& root = scratch.path();
  auto touch = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "# lull\n";
  };
  // Installed: <prefix>/share/lull/assets and <prefix>/share/doc/lull/guide/<language>.html.
  fs::create_directories(root / "prefix/share/lull/assets");
  touch(root / "prefix/share/doc/lull/guide/english.html");
  touch(root / "prefix/share/doc/lull/guide/german.html");
  // The build tree: the source folder holds assets/ and guide/, here under a name with a space.
  fs::create_directories(root / "my src/assets");
  touch(root / "my src/guide/english.html");
  fs::create_directories(root / "bare/assets");

  const std::string base = "file://" + fs::weakly_canonical(root).string();
  EXPECT_EQ(ManualUrl((root / "prefix/share/lull/assets").string(), "german.xml"),
            base + "/prefix/share/doc/lull/guide/german.html");
  EXPECT_EQ(ManualUrl((root / "prefix/share/lull/assets").string(), "danish.xml"),
            base + "/prefix/share/doc/lull/guide/english.html")
      << "a language without its page reads the English one";
  EXPECT_EQ(ManualUrl((root / "my src/assets").string()), base + "/my%20src/guide/english.html");
  EXPECT_EQ(ManualUrl((root / "bare/assets").string()), "") << "no guide, no address";
  EXPECT_EQ(GuidePaths((root / "prefix/share/lull/assets").string()).size(), 2u) << "the pages the desktop may open";
  EXPECT_EQ(ManualUrl(""), "");
}

// ---- the last control of every page ------------------------------------------------------------

// The last control of each page lies wholly on the screen, in every language and from 4:3 to 9:21:
// the menu's arrow where the page rests; the statistics page's "Next exercise" where that page
// rests, and, with the newsletter form offered (the longest page), once it has been dragged to its
// end.
TEST(ExerciseScene, TheLastControlOfEveryPageIsFullyOnScreen) {
  const auto& languages = testing::kShippedLanguages;
  const Screen shapes[] = {{"4:3", 2048, 1536}, {"9:16", 1080, 1920}, {"9:21", 1080, 2520}, {"450x1050", 450, 1050}};
  auto inside = [](const Rect& r, const Screen& s) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f && r.y + r.height <= s.height + 0.5f;
  };
  const std::string nextPath = std::string(P::kStatsPage) + "/Next Scene Button";
  for (SystemLanguage language : languages) {
    for (const Screen& shape : shapes) {
      SCOPED_TRACE(std::string(ToString(language)) + " on " + shape.name);
      {
        Exercise ex(shape, language);
        ex.Run(1.5);
        const Rect arrow = ex.Get<RectTransform>(P::kArrow).screenRect();
        EXPECT_TRUE(inside(arrow, shape)) << "the arrow at " << arrow.x << ", " << arrow.y;
        ex.flow().OnShowStats();
        ex.Run(2);
        const Rect next = ex.Get<RectTransform>(nextPath.c_str()).screenRect();
        EXPECT_TRUE(inside(next, shape)) << "at rest, \"Next exercise\" at " << next.x << ", " << next.y;
      }
      // The longest page: the form offered and a full diary.
      Exercise ex(shape, language, [](Engine& e) {
        e.System<AppOptions>().newsletterUrl = "https://forms.example.org/lull";
        SeedBusyDiary(e);
      });
      ex.Run(1.5);
      ex.flow().OnShowStats();
      ex.Run(1.5);
      // Two long drags up the page, the way a hand reads on.
      const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
      for (int i = 0; i < 2; ++i) {
        ex.finger.Press({0.5f * w, 0.15f * h});
        ex.Run(1.f / 60);
        ex.Move({0.5f * w, 0.85f * h}, 0.6f);
        ex.finger.Release();
        ex.Run(1.5);
      }
      ASSERT_TRUE(ex.flow().showingStats());
      const Rect next = ex.Get<RectTransform>(nextPath.c_str()).screenRect();
      EXPECT_TRUE(inside(next, shape)) << "scrolled to the end, \"Next exercise\" at " << next.x << ", " << next.y
                                       << " (" << next.width << " x " << next.height << ")";
    }
  }
}

// ---- steady frames --------------------------------------------------------------------------------

TEST(ExerciseScene, SteadyFramesOfTheWholeSceneAllocateNothing) {
  if (!testing::AllocationScope::available()) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  Exercise ex(kScreens[0], SystemLanguage::English, [](Engine& e) {
    e.settings().SetInt("instructions", 0);
    SeedBusyDiary(e);
  });
  const Vec2 spot = ex.FromTop(kEmptyMenuSpot);
  const float h = 1920;
  // Frames of a stroke up and down at the relaxed pace, written without the helpers' callables so
  // that the counted stretch holds nothing but the engine's own frames.
  int frame = 0;
  auto frames = [&](int n, bool stroke) {
    for (int i = 0; i < n; ++i, ++frame) {
      if (stroke) {
        const float phase = static_cast<float>(frame % 240) / 120.f;  // 2 s per leg
        const float y = phase < 1 ? phase : 2 - phase;
        ex.finger.MoveTo({spot.x, spot.y - 0.3f * h * y});
      }
      ex.finger.Apply(ex.engine().input());
      ex.engine().Frame(1.f / 60);
    }
  };
  auto counted = [&](int n, bool stroke) {
    testing::AllocationScope scope;
    frames(n, stroke);
    return scope.count();
  };

  frames(180, false);
  EXPECT_EQ(counted(60, false), 0) << "the menu at rest";
  ex.finger.Press(spot);
  frames(60 * 12, true);  // past the first ten seconds: the hint has had its every message
  ASSERT_TRUE(ex.sensor().isGood());
  EXPECT_EQ(counted(120, true), 0) << "a session at a good pace";
  ex.finger.SetFingers(2, 1080, 1920);
  frames(90, false);
  ASSERT_EQ(ex.engine().time().timeScale, 0);
  EXPECT_EQ(counted(60, false), 0) << "the pause overlay";
  ex.finger.SetFingers(1, 1080, 1920);
  ex.finger.Release();
  frames(240, false);
  ex.flow().OnShowStats();
  frames(120, false);
  EXPECT_EQ(counted(60, false), 0) << "the statistics page";
}

// ---- scene references --------------------------------------------------------------------------

TEST(ExerciseScene, EverySceneReferenceOfEveryComponentIsSet) {
  Exercise ex;
  ex.Run(0.5);
  // Optional references the scene leaves unset on purpose:
  const std::vector<std::pair<std::string, std::string>> optional = {
      // The colour table comes from the gradient (useGradient), not from a texture.
      {"BlobRenderer", "gradientTexture"},
      // The menu shows the pause length once, on the settings card.
      {"UIFlow", "durationText2"},
      // The tint sits on an image; its text slot is for a text on the same object.
      {"GradientTint", "text"},
      // Its font switch also forces one size (75) on every text; the scene switches the fonts of all
      // texts itself after the load, keeping each size.
      {"UILocalizer", "alternateFont"},
  };
  auto isOptional = [&](const std::string& cls, const std::string& field) {
    for (auto& [c, f] : optional)
      if (c == cls && f == field) return true;
    return false;
  };
  const json view = InspectScene(ex.scene());
  int references = 0;
  for (auto& [path, obj] : view.items()) {
    for (auto& [cls, fields] : obj.items()) {
      if (!fields.is_object()) continue;
      for (auto& [field, value] : fields.items()) {
        const bool reference =
            value.is_null() || (value.is_string() && (value.get<std::string>().find(':') != std::string::npos ||
                                                      value.get<std::string>() == "<object>"));
        if (!reference && !(cls == "UILocalizer" && field == "alternateFont")) continue;
        ++references;
        const bool unset = value.is_null() || value == "";
        if (unset && !isOptional(cls, field)) ADD_FAILURE() << path << " " << cls << "." << field << " is not set";
      }
    }
  }
  EXPECT_GT(references, 50) << "the walk found the references";
}

// ---- texts in every language ----------------------------------------------------------------------

// True when `t` shows its current text inside its rectangle: wrapped texts by height, single lines by
// width (canvas units, half a unit of rounding allowed).
::testing::AssertionResult Fits(const Text& t) {
  const Rect r = t.rectTransform()->rect();
  if (t.text().empty()) return ::testing::AssertionSuccess();
  if (t.wrapping() ? t.preferredHeight() <= r.height + 0.5f : t.preferredWidth() <= r.width + 0.5f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << t.object().Path() << ": \"" << t.text() << "\" needs "
                                       << (t.wrapping() ? t.preferredHeight() : t.preferredWidth()) << " of "
                                       << (t.wrapping() ? r.height : r.width);
}

// Sets `text` to each of `contents` and checks that each fits (after the layout pass, which sizes
// the texts in layout groups); restores the text.
void EveryContentFits(Engine& e, Text& t, const std::vector<std::string>& contents) {
  const std::string kept = t.text();
  for (const std::string& c : contents) {
    t.SetText(c);
    e.System<UiSystem>().RebuildLayout();
    EXPECT_TRUE(Fits(t));
  }
  t.SetText(kept);
}

TEST(ExerciseScene, TextsTakeTheLanguagesFaceWhateverTheLoadsOutcome) {
  // A shipped folder whose language file holds one node the reader does not know (or lacks a key a
  // text needs): the load gathers an error and raises no load-complete event, yet every text still
  // shows the language in its own face.
  struct Case {
    SystemLanguage language;
    const char* file;
    const char* fault;  // inserted after the root element's start tag; empty for a clean file
    const char* family;
  };
  const Case cases[] = {
      {SystemLanguage::Japanese, "japanese.xml", "", "Noto Sans CJK JP"},
      {SystemLanguage::Japanese, "japanese.xml", "<String id=\"x\">bad</String>", "Noto Sans CJK JP"},
      {SystemLanguage::ChineseTraditional, "chinese_traditional.xml", "<note>x</note>", "Noto Sans CJK TC"},
      {SystemLanguage::ChineseSimplified, "chinese_simplified.xml", "<String>x</String>", "Noto Sans CJK SC"},
      {SystemLanguage::Russian, "russian.xml", "<String>x</String>", "Noto Sans"},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " + " + c.fault);
    const testing::ScratchDir scratch("fonts");
    const fs::path root = scratch.file("assets");
    fs::copy(Env("LULL_ASSETS_DIR", "assets"), root, fs::copy_options::recursive);
    std::string text;
    {
      std::ifstream in(root / c.file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t body = text.find('>', text.find("<strings")) + 1;
    ASSERT_NE(body, std::string::npos);
    text.insert(body, c.fault);
    std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << text;

    Exercise ex(kScreens[0], c.language, [&](Engine& e) { e.files().SetRoot(root.string()); });
    ex.Run(0.5);
    LocalizationManager& loc = *LocalizationManager::Instance();
    ASSERT_NE(loc.GetString(ids::kExerciseTitle), ids::kExerciseTitle) << "the table was replaced";
    EXPECT_EQ(ex.engine().crashReporter().reports().size(), *c.fault ? 1u : 0u);
    std::vector<Text*> texts;
    ex.scene().FindComponents(texts);
    ASSERT_FALSE(texts.empty());
    for (Text* t : texts) EXPECT_EQ(t->resolvedFont().family(), c.family) << t->object().Path();
  }
}

TEST(ExerciseScene, EveryTextFitsItsPlaceInEveryLanguage) {
  const auto& languages = testing::kShippedLanguages;
  struct Run {
    SystemLanguage language;
    Screen screen;
  };
  std::vector<Run> runs;
  // The narrowest screen binds every width; the others once, in the language with the longest texts.
  for (SystemLanguage l : languages) runs.push_back({l, kScreens[2]});
  for (const Screen& s : {kScreens[0], kScreens[1], kScreens[3]}) runs.push_back({SystemLanguage::French, s});

  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(ToString(run.language)) + " on " + run.screen.name);
    // With a form to post to and a full diary, so the newsletter's and the diary's texts are offered
    // and measured too.
    Exercise ex(run.screen, run.language, [](Engine& e) {
      e.System<AppOptions>().newsletterUrl = "https://forms.example.org/lull";
      SeedBusyDiary(e);
    });
    ex.Run(1.5);  // loaded, laid out, the statistics built
    LocalizationManager& loc = *LocalizationManager::Instance();
    ASSERT_NE(loc.GetString(ids::kExerciseTitle), ids::kExerciseTitle) << "the language file loaded";
    const bool alternate = loc.GetBool(ids::kUseAlternateFont);
    const Font* alternateFont = &ex.engine().System<FontLibrary>().ForLanguage(run.language);
    auto str = [&](const char* id) { return loc.GetString(id); };

    std::vector<Text*> texts;
    ex.scene().FindComponents(texts);
    for (Text* t : texts) {
      EXPECT_TRUE(Fits(*t));
      if (alternate) {
        EXPECT_EQ(t->font(), alternateFont) << t->object().Path() << " switched to the alternate font";
      }
    }

    // Texts the components fill while running, with their longest contents: the length's hint in
    // each of its forms, with two digits.
    std::vector<std::string> hints;
    for (const char* suffix : ids::kPluralSuffixes) {
      std::string h = str((std::string(ids::kDurationHintCount) + suffix).c_str());
      for (size_t at; (at = h.find('#')) != std::string::npos;) h.replace(at, 1, "30");
      hints.push_back(h);
    }
    for (const char* id : {ids::kDurationHintUnlimited, ids::kFast, ids::kSlow}) hints.push_back(str(id));
    EveryContentFits(ex.engine(), ex.Get<Text>(P::kHint), hints);

    std::vector<std::string> steps;
    for (const char* id : {ids::kTutorial01, ids::kTutorial02, ids::kTutorial03, ids::kTutorial04, ids::kTutorial05,
                           ids::kTutorial06, ids::kTutorial07, ids::kTutorial08, ids::kEnd})
      steps.push_back(str(id));
    EveryContentFits(ex.engine(), ex.Get<Text>(P::kInstruction), steps);

    // The pause overlay's last line for either input.
    EveryContentFits(ex.engine(), ex.Get<Text>((std::string(P::kPauseStats) + "/Hint").c_str()),
                     {str(ids::kOverlayHint), str(ids::kOverlayHintKey)});

    const std::string longest = TouchSensor::FloatToTime(360000);  // 100:00:00
    EveryContentFits(ex.engine(), ex.Get<Text>((std::string(P::kPauseStats) + "/Time Text").c_str()), {longest});
    EveryContentFits(ex.engine(), ex.Get<Text>((std::string(P::kIntroGroup) + "/Last Result/Value").c_str()),
                     {longest});
    for (const char* row : {"Total", "Longest"})
      EveryContentFits(ex.engine(), ex.Get<Text>((std::string(P::kStatsPage) + "/Table/Values/" + row).c_str()),
                       {longest});
    // The diary's rows: the date (left) and the length (right) share one line without meeting.
    const std::string diary = std::string(P::kStatsPage) + "/Diary/Diary Filled";
    for (int i = 1; i <= 5; ++i) {
      const std::string row = diary + "/Row " + std::to_string(i);
      const Text& date = ex.Get<Text>((row + "/Date").c_str());
      const Text& values = ex.Get<Text>((row + "/Values").c_str());
      ASSERT_FALSE(date.text().empty() || values.text().empty()) << row;
      EXPECT_LE(date.preferredWidth() + values.preferredWidth() + 12, ex.Get<RectTransform>(row.c_str()).rect().width)
          << row << ": \"" << date.text() << "\" and \"" << values.text() << "\"";
    }
    // The pace cues' caption and options, at their narrowest (each long label wrapped between its
    // words), stay inside the card's row.
    for (const char* row : {"/Cues", "/Cues/Choice"}) {
      const std::string path = std::string(P::kSettings) + row;
      const float narrowest = ex.Get<HorizontalLayoutGroup>(path.c_str()).Sizes(0).min;
      EXPECT_LE(narrowest, ex.Get<RectTransform>(path.c_str()).rect().width + 0.5f) << path;
    }
    // The form's answer shows in place of the form, laid out by the page's column.
    SceneObject& answer = ex.Object((std::string(P::kStatsPage) + "/Confirmation").c_str());
    answer.SetActive(true);
    ex.Run(0.1);
    EveryContentFits(ex.engine(), *answer.GetComponent<Text>(),
                     {str(ids::kNewsletterThankYou), str(ids::kNewsletterError)});
  }
}

}  // namespace
}  // namespace lull
