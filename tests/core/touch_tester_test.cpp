// The pace tester driven through real frames with scripted touches on a 1080 × 1920 screen at 60
// frames per second, where the default target pace of half a screen height per second is 16 pixels
// per frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/touch_tester.h"
#include "localization/localization_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

constexpr float kDt = 1.f / 60;
constexpr float kTarget = 16;  // pixels per frame: 0.5 screen heights per second on 1920 pixels

EngineServices WithAssets() {
  EngineServices s;
  if (const char* dir = std::getenv("LULL_ASSETS_DIR")) s.assetsRoot = dir;
  return s;
}

// One tester on an object with a camera; one finger (id 0) scripted frame by frame.
struct Rig {
  explicit Rig(bool trackPoint = true, bool withText = false) : engine(WithAssets()) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    SceneObject& obj = scene.CreateObject("Tester");
    camera = &obj.AddComponent<Camera>();
    tester = &obj.AddComponent<TouchTester>();
    tester->trackPoint = trackPoint;
    tester->rainbow = false;
    if (withText) {
      scene.CreateObject("Localization").AddComponent<LocalizationManager>();
      SceneObject& hint = scene.CreateObject("Hint");
      hint.AddComponent<RectTransform>();
      tester->helpText = &hint.AddComponent<Text>();
    }
    engine.ActivateScene();
  }

  void Frame(std::vector<Touch> touches) {
    engine.input().BeginFrame();
    engine.input().SetTouches(touches);
    engine.Frame(kDt);
  }
  void Up(int frames) {
    for (int i = 0; i < frames; ++i) Frame({});
  }
  void Down() { Frame({Touch{0, finger, {}, TouchPhase::Began}}); }
  // The finger travels `dy` pixels per frame (negative: down the screen), `frames` times.
  void Move(float dy, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const Vec2 d{0, dy};
      finger = finger + d;
      Frame({Touch{0, finger, d, dy == 0 ? TouchPhase::Stationary : TouchPhase::Moved}});
    }
  }
  void Lift() { Frame({Touch{0, finger, {}, TouchPhase::Ended}}); }
  void TwoFingers(int frames) {
    for (int i = 0; i < frames; ++i)
      Frame({Touch{0, finger, {0, -50}, TouchPhase::Moved}, Touch{1, {200, 300}, {30, 0}, TouchPhase::Moved}});
  }
  // A pause long enough to be good at the next touch-down, then the finger down.
  void GoodStart() {
    Up(30);
    Down();
  }

  Engine engine;
  Camera* camera = nullptr;
  TouchTester* tester = nullptr;
  Vec2 finger{540, 1700};
};

// --- strokes and pauses ---

TEST(TouchTesterRhythm, PausesAndStrokesAreJudgedAtTouchDownAndLift) {
  struct Case {
    const char* name;
    int pauseFrames;   // finger up before the stroke
    int strokeFrames;  // moving frames after touch-down
    bool pauseGoodAtDown;
    bool moveGoodAtLift;
  };
  const Case cases[] = {
      {"a half-second pause and a 1.5 s stroke", 30, 90, true, true},
      {"a 0.1 s pause", 6, 90, false, true},
      {"a pause just under the longest", 57, 90, true, true},
      {"a pause longer than the longest", 90, 90, false, true},
      {"a stroke shorter than the shortest", 30, 30, true, false},
      {"a 0.9 s stroke after a too short pause", 6, 54, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // A first stroke sets the end time the pause is measured from.
    rig.GoodStart();
    rig.Move(-kTarget, 90);
    rig.Lift();

    rig.Up(c.pauseFrames);
    EXPECT_NEAR(rig.tester->pauseTime, c.pauseFrames * kDt, 1e-4f);
    rig.Down();
    EXPECT_EQ(rig.tester->goodPause, c.pauseGoodAtDown);
    EXPECT_TRUE(rig.tester->goodMove) << "a stroke starts optimistic";

    rig.Move(-kTarget, c.strokeFrames);
    // A stroke longer than the shortest good one forgives the pause; a shorter one does not.
    EXPECT_EQ(rig.tester->goodPause, c.pauseGoodAtDown || c.strokeFrames * kDt > rig.tester->minMoveTime);
    rig.Lift();
    EXPECT_EQ(rig.tester->goodMove, c.moveGoodAtLift);

    rig.Up(30);
    rig.Down();
    EXPECT_TRUE(rig.tester->goodMove) << "the next stroke starts good again";
  }
}

TEST(TouchTesterRhythm, ATooLongPauseTurnsBadWhileTheFingerIsUpAndGoodnessFallsWithinFadeTime) {
  Rig rig;
  rig.GoodStart();
  rig.Move(-kTarget, 150);  // following the point exactly: good pace for 2.5 s
  ASSERT_TRUE(rig.tester->allGood());
  ASSERT_EQ(rig.tester->goodness, 1);
  rig.Lift();

  rig.Up(55);  // 0.92 s: still an acceptable pause
  EXPECT_TRUE(rig.tester->goodPause);
  EXPECT_EQ(rig.tester->goodness, 1);

  int frames = 55;
  while (rig.tester->goodPause && frames < 120) {
    rig.Up(1);
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, rig.tester->maxPauseTime, 2 * kDt) << "the pause turns bad once it passes 1 s";

  int falling = 0;
  while (rig.tester->goodness > 0 && falling < 400) {
    rig.Up(1);
    ++falling;
  }
  EXPECT_EQ(rig.tester->goodness, 0);
  EXPECT_NEAR(falling * kDt, rig.tester->fadeTime, 1.5f * kDt) << "from 1 to 0 in fadeTime";
}

// --- pace ---

TEST(TouchTesterPace, TrackPointModeStaysGoodForAFifthOfASecondWithAStillFinger) {
  Rig rig(/*trackPoint=*/true, /*withText=*/true);
  rig.GoodStart();
  // The point leaves the finger at 16 pixels per frame; 0.1 × 1920 = 192 pixels is reached in 12.
  rig.Move(0, 11);
  EXPECT_TRUE(rig.tester->goodPace) << "gap " << rig.tester->touchY - rig.tester->trackY;
  EXPECT_NEAR(rig.tester->touchY - rig.tester->trackY, 11 * kTarget, 0.01f);
  rig.Move(0, 2);
  EXPECT_FALSE(rig.tester->goodPace);
  EXPECT_EQ(rig.tester->paceFactor, 0);

  // The pace is bad but tracking has no direction: the hint keeps whatever it shows.
  ASSERT_GT(rig.tester->goodness, 0);
  rig.tester->helpText->SetText("unchanged");
  rig.Move(0, 5);
  ASSERT_GT(rig.tester->goodness, 0);
  EXPECT_EQ(rig.tester->helpText->text(), "unchanged");
}

TEST(TouchTesterPace, FreeModeComparesTheLast20FramesWithTheTarget) {
  struct Case {
    const char* name;
    std::vector<float> perFrame;  // pixels moved in each frame after touch-down
    bool goodPace;
  };
  auto steady = [](float px, int n) { return std::vector<float>(static_cast<size_t>(n), px); };
  auto join = [](std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"a steady 16 pixels per frame", steady(16, 30), true},
      {"a steady 35 pixels per frame is not too fast yet", steady(35, 30), true},
      {"one 40-pixel frame among steady ones", join(join(steady(16, 25), {40}), steady(16, 5)), false},
      {"one 39.9-pixel frame among steady ones", join(join(steady(16, 25), {39.9f}), steady(16, 5)), true},
      {"a 40-pixel frame 20 frames ago has left the window", join(join(steady(16, 10), {40}), steady(16, 20)), true},
      {"a 40-pixel frame 19 frames ago has not", join(join(steady(16, 10), {40}), steady(16, 19)), false},
      {"an average of 6.4", steady(6.4f, 30), false},
      {"an average of 6.5", steady(6.5f, 30), true},
      {"a still finger", steady(0, 30), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(/*trackPoint=*/false);
    rig.GoodStart();
    for (float px : c.perFrame) rig.Move(-px);
    EXPECT_EQ(rig.tester->goodPace, c.goodPace) << "avgPace " << rig.tester->avgPace;
    EXPECT_EQ(rig.tester->pace, c.perFrame.back());
    // paceFactor is the window's mean minus the target movement of a frame.
    EXPECT_NEAR(rig.tester->paceFactor, rig.tester->avgPace - kTarget, 1e-3f);
  }
}

TEST(TouchTesterPace, HintNamesTheDirectionOfABadPaceWhileGoodnessIsAboveZero) {
  struct Case {
    const char* name;
    bool warmUp;     // 60 good frames first, so goodness is above 0
    float px;        // then 20 frames at this movement
    const char* id;  // expected hint id; null: the text keeps "unchanged"; "": empty
  };
  const Case cases[] = {
      {"too fast", true, 45, "id_fast"},
      {"too slow", true, 2, "id_slow"},
      {"good", true, 16, ""},
      {"too slow from the start, goodness never left 0", false, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(/*trackPoint=*/false, /*withText=*/true);
    rig.Up(10);  // the language file arrives in a later frame
    LocalizationManager* loc = LocalizationManager::Instance();
    ASSERT_NE(loc, nullptr);
    rig.GoodStart();
    rig.tester->helpText->SetText("unchanged");
    if (c.warmUp) rig.Move(-kTarget, 60);
    rig.Move(-c.px, 20);
    ASSERT_EQ(rig.tester->goodness > 0, c.warmUp);
    if (!c.id) {
      EXPECT_EQ(rig.tester->helpText->text(), "unchanged");
    } else if (*c.id == 0) {
      EXPECT_EQ(rig.tester->helpText->text(), "");
    } else {
      const std::string& expected = loc->GetString(c.id);
      EXPECT_NE(expected, c.id) << "the language file has the hint";
      EXPECT_EQ(rig.tester->helpText->text(), expected);
    }
  }
}

TEST(TouchTesterPace, TwoFingersFreezeTheJudgementWhileGoodnessKeepsMoving) {
  struct Case {
    const char* name;
    float px;  // movement of the 20 frames before the second finger
    bool goodPace;
    float goodnessAfter;  // after 60 good frames, the 20 frames and 30 with two fingers
  };
  const Case cases[] = {
      {"good pace", 16, true, (60 + 20 + 30) / 120.f},
      {"too fast", 45, false, (60 - 20 - 30) / 120.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(/*trackPoint=*/false);
    rig.GoodStart();
    rig.Move(-kTarget, 60);
    rig.Move(-c.px, 20);
    struct Flags {
      bool goodPace, goodMove, goodPause;
      float pace, avgPace, moveTime, paceFactor;
      bool operator==(const Flags&) const = default;
    };
    auto flags = [](const TouchTester& t) {
      return Flags{t.goodPace, t.goodMove, t.goodPause, t.pace, t.avgPace, t.moveTime, t.paceFactor};
    };
    const Flags before = flags(*rig.tester);
    rig.TwoFingers(30);
    const TouchTester& t = *rig.tester;
    EXPECT_EQ(t.goodPace, c.goodPace);
    EXPECT_TRUE(flags(t) == before) << "the judgement and its inputs stand still";
    EXPECT_NEAR(t.goodness, c.goodnessAfter, 1e-4f);
  }
}

// --- goodness and what shows it ---

TEST(TouchTesterGoodness, CrossesTheWholeRangeInExactlyFadeTime) {
  for (float fadeTime : {2.f, 1.f, 0.5f}) {
    SCOPED_TRACE(fadeTime);
    Rig rig(/*trackPoint=*/false);
    rig.tester->fadeTime = fadeTime;
    rig.GoodStart();
    const int frames = static_cast<int>(fadeTime * 60 + 0.5f);
    rig.Move(-kTarget, frames - 1);
    EXPECT_LT(rig.tester->goodness, 1);
    EXPECT_NEAR(rig.tester->goodness, (frames - 1) * kDt / fadeTime, 1e-4f);
    rig.Move(-kTarget);
    EXPECT_EQ(rig.tester->goodness, 1) << "reached exactly after fadeTime";

    // One frame far above the target makes the pace bad at once, and the window keeps it bad
    // (too fast, then too slow with the finger still).
    rig.Move(-100);
    ASSERT_FALSE(rig.tester->goodPace);
    rig.Move(0, frames - 2);
    ASSERT_FALSE(rig.tester->goodPace);
    EXPECT_GT(rig.tester->goodness, 0);
    rig.Move(0);
    EXPECT_EQ(rig.tester->goodness, 0) << "back to 0 after fadeTime";
  }
}

TEST(TouchTesterGoodness, ZeroFadeTimeJumpsEvenWhileGameTimeStands) {
  Rig rig;
  rig.tester->fadeTime = 0;
  rig.GoodStart();
  rig.Move(-kTarget, 2);
  EXPECT_EQ(rig.tester->goodness, 1);
  rig.engine.time().timeScale = 0;
  rig.Move(-kTarget, 2);
  EXPECT_EQ(rig.tester->goodness, 1) << "no 0 / 0 while paused";
}

TEST(TouchTesterGoodness, BackgroundBlendsFromBadToGoodColour) {
  struct Case {
    int goodFrames;
    Color expected;
  };
  const Color bad{1, 0, 0, 1}, good{0, 0.5f, 1, 1};
  for (Case c : {Case{0, bad}, Case{60, Color{0.5f, 0.25f, 0.5f, 1}}, Case{120, good}}) {
    SCOPED_TRACE(c.goodFrames);
    Rig rig;
    rig.tester->badColor = bad;
    rig.tester->goodColor = good;
    rig.GoodStart();
    rig.Move(-kTarget, c.goodFrames);
    const Color bg = rig.camera->backgroundColor;
    EXPECT_NEAR(bg.r, c.expected.r, 1e-4f);
    EXPECT_NEAR(bg.g, c.expected.g, 1e-4f);
    EXPECT_NEAR(bg.b, c.expected.b, 1e-4f);
    EXPECT_NEAR(bg.a, 1, 1e-6f);
  }
}

TEST(TouchTesterGoodness, RainbowDrawsALightColourEveryTwoSecondsAndDriftsTowardIt) {
  for (bool rainbow : {true, false}) {
    SCOPED_TRACE(rainbow);
    Rig rig;
    rig.tester->rainbow = rainbow;
    Random expected{EngineServices{}.seed};  // the same stream the engine draws from
    rig.Up(65);                              // the first draw after 1 s
    const Color first = rig.tester->rainbowColor;
    const float r = expected.Range(0.5f, 1.f), g = expected.Range(0.5f, 1.f), b = expected.Range(0.5f, 1.f);
    EXPECT_EQ(first, Color(r, g, b, 1));
    EXPECT_GT(rig.tester->rainbowTime, 2 - 6 * kDt);
    EXPECT_LT(rig.tester->rainbowTime, 2 - 3 * kDt);

    const Color before = rig.tester->goodColor;
    rig.Up(1);
    const Color after = rig.tester->goodColor;
    if (rainbow) {
      const Color drift = before + (first - before) * kDt;
      EXPECT_NEAR(after.r, drift.r, 1e-6f);
      EXPECT_NEAR(after.g, drift.g, 1e-6f);
      EXPECT_NEAR(after.b, drift.b, 1e-6f);
    } else {
      EXPECT_EQ(after, Color(0, 0, 0, 1)) << "goodColor stays while the rainbow is off";
    }

    rig.Up(120);  // the second draw, 2 s after the first
    const float r2 = expected.Range(0.5f, 1.f), g2 = expected.Range(0.5f, 1.f), b2 = expected.Range(0.5f, 1.f);
    EXPECT_EQ(rig.tester->rainbowColor, Color(r2, g2, b2, 1));
  }
}

TEST(TouchTesterGoodness, MarkerSitsOnThePointToFollowOrOffScreen) {
  struct Case {
    const char* name;
    bool trackPoint;
    float downY;
    int stillFrames;
    float trackY;   // expected
    float markerY;  // canvas units, the parent 1136 high and centred
  };
  const Case cases[] = {
      {"tracking, at the touch", true, 960, 0, 960, 0},
      {"tracking, half a second later", true, 960, 30, 480, -284},
      {"tracking, near the top", true, 1728, 0, 1728, 454.4f},
      {"free mode parks it off screen", false, 960, 30, 3840, 1704},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.trackPoint);
    SceneObject& marker = rig.engine.scene()->CreateObject("Marker");
    rig.tester->helper = &marker.AddComponent<RectTransform>();
    marker.transform().localPosition = {12, 0, 3};
    rig.finger = {540, c.downY};
    rig.GoodStart();
    rig.Move(0, c.stillFrames);
    EXPECT_NEAR(rig.tester->trackY, c.trackY, 0.05f);
    const Vec3 p = marker.transform().localPosition;
    EXPECT_NEAR(p.y, c.markerY, 0.05f);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.z, 3);
  }
}

TEST(TouchTesterInspect, ListsItsFieldsAndTakesSceneReferences) {
  Rig rig;
  SceneObject& hint = rig.engine.scene()->CreateObject("Hint");
  hint.AddComponent<RectTransform>();
  Text& text = hint.AddComponent<Text>();
  rig.Up(1);

  Inspector reader = Inspector::Reader(rig.engine.scene());
  rig.tester->Inspect(reader);
  for (const char* name :
       {"trackPoint", "targetPace", "minMoveTime", "minPauseTime",  "maxPauseTime", "fadeTime",    "pace",
        "avgPace",    "moveTime",   "pauseTime",   "startMoveTime", "lastMoveTime", "goodPace",    "goodMove",
        "goodPause",  "goodness",   "goodColor",   "badColor",      "rainbow",      "rainbowTime", "rainbowColor",
        "paceFactor", "trackY",     "touchY",      "helpText",      "helper",       "allGood"})
    EXPECT_TRUE(reader.out().contains(name)) << name;

  Inspector writer = Inspector::Writer(rig.engine.scene(), "helpText", "Hint");
  rig.tester->Inspect(writer);
  EXPECT_TRUE(writer.found());
  EXPECT_EQ(writer.error(), "");
  EXPECT_EQ(rig.tester->helpText, &text);

  Inspector caller = Inspector::Caller(rig.engine.scene(), "UpdateVibration", nlohmann::json::array({true}));
  rig.tester->Inspect(caller);
  EXPECT_TRUE(caller.found());
  EXPECT_EQ(rig.engine.deviceServices().vibrations, 0) << "the tester gives no haptic feedback";
}

}  // namespace
}  // namespace lull
