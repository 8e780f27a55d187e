// The sampling side of the touch sensor: coordinate systems, the good band and the full window,
// the hard-limit peak, the window following the frame rate, the pause gesture easing the time
// scale, the two analytics events, guided mode and the inspector names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/touch_sensor.h"
#include "platform/render/render_texture.h"
#include "platform/scene/inspector.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tests/core/touch_sensor_rig.h"

namespace lull {
namespace {

using testing::RigOptions;
using testing::SensorRig;

RigOptions Screen(int w, int h) {
  RigOptions o;
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

// ---- coordinate systems ----

TEST(TouchSensorCoordinates, ReferenceSizeCentreAndPointer) {
  struct Case {
    int w, h;
    Vec2 size, centre;
    Vec2 pixel;
    Vec3 curMouse;
  };
  const Case cases[] = {
      {1080, 1920, {639, 1136}, {319.5f, 568}, {540, 960}, {319.5f, 568, 0}},
      {568, 1136, {568, 1136}, {284, 568}, {100, 200}, {100, 200, 0}},
      {1920, 1080, {2019.5555f, 1136}, {1009.7778f, 568}, {0, 1080}, {0, 1136, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SensorRig rig(Screen(c.w, c.h));
    rig.Start();
    EXPECT_NEAR(TouchSensor::referenceScreenSize().x, c.size.x, 1e-3);
    EXPECT_FLOAT_EQ(TouchSensor::referenceScreenSize().y, c.size.y);
    EXPECT_NEAR(TouchSensor::referenceScreenCenter().x, c.centre.x, 1e-3);
    EXPECT_FLOAT_EQ(TouchSensor::referenceScreenCenter().y, c.centre.y);
    rig.Press(c.pixel);
    rig.Frame();
    Vec3 m = rig.sensor->curMouse();
    EXPECT_NEAR(m.x, c.curMouse.x, 1e-3);
    EXPECT_NEAR(m.y, c.curMouse.y, 1e-3);
    EXPECT_EQ(m.z, 0);
  }
}

TEST(TouchSensorCoordinates, ReferenceSizeIsLoggedAtActivation) {
  SensorRig rig;
  rig.Start();
  EXPECT_TRUE(rig.engine->log().Contains("Reference screen size: (639.0, 1136.0)"));
}

TEST(TouchSensorCoordinates, WorldToCanvasAndRenderTargetPixels) {
  // The camera sits at the origin looking along +z: a point straight ahead projects to the
  // centre of the screen (or of the texture it renders into).
  for (bool toTexture : {false, true}) {
    SCOPED_TRACE(toTexture ? "into a 540 x 960 texture" : "to the screen");
    SensorRig rig;
    RenderTexture target(540, 960);
    if (toTexture) rig.camera->targetTexture = &target;
    rig.Start();

    Vec3 c = rig.sensor->WorldToCanvas({0, 0, 10});
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
    EXPECT_NEAR(c.z, 10, 1e-4) << "camera-space depth";

    // A point up and to the right lands where its pixel says, in canvas units.
    Vec3 world{1, 2, 10};
    Vec3 px = rig.camera->WorldToScreenPoint(world);
    float w = toTexture ? 540.f : 1080.f, h = toTexture ? 960.f : 1920.f;
    Vec3 off = rig.sensor->WorldToCanvas(world);
    EXPECT_NEAR(off.x, px.x * 639 / w - 319.5f, 1e-2);
    EXPECT_NEAR(off.y, px.y * 1136 / h - 568, 1e-2);
    EXPECT_GT(off.x, 0);
    EXPECT_GT(off.y, 0);

    rig.Press({540, 960});
    rig.Frame();
    Vec3 mp = rig.sensor->mousePosition();
    EXPECT_NEAR(mp.x, toTexture ? 270 : 540, 1e-3);
    EXPECT_NEAR(mp.y, toTexture ? 480 : 960, 1e-3);
    Ray r = rig.sensor->mouseRay();
    EXPECT_NEAR(r.direction.x, 0, 1e-4);
    EXPECT_NEAR(r.direction.y, 0, 1e-4);
    EXPECT_NEAR(r.direction.z, 1, 1e-4);
  }
}

// ---- the good band ----

// A 568 x 1136 screen makes a pixel one reference unit, and a frame-rate meter that never finishes
// its interval keeps the rate at 30: historyTime 0.15 gives a window of exactly 4 samples.
class SpeedWindow : public ::testing::Test {
 protected:
  SpeedWindow() : rig(Screen(568, 1136)) {
    rig.fps->updateInterval = 1e6f;
    rig.sensor->historyTime = 0.15f;
  }
  // A new touch at x = 100 (its zero sample) and then one frame per travel distance.
  void Travel(std::initializer_list<float> steps) {
    float x = 100;
    rig.SetFinger({x, 300}, TouchPhase::Began);
    rig.Frame();
    for (float s : steps) {
      x += s;
      rig.SetFinger({x, 300}, TouchPhase::Moved);
      rig.Frame();
    }
  }
  SensorRig rig;
};

TEST_F(SpeedWindow, BandBoundsAreInclusiveAndFlagsStrict) {
  struct Case {
    float step;
    bool good, fast, slow;
  };
  const Case cases[] = {
      {0.5f, false, false, true}, {1, true, false, false},     {5, true, false, false},
      {10, true, false, false},   {10.5f, false, true, false}, {12, false, true, false},
  };
  rig.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Travel({c.step, c.step, c.step, c.step});
    EXPECT_FLOAT_EQ(rig.sensor->speed(), c.step);
    EXPECT_EQ(rig.sensor->isGood(), c.good);
    EXPECT_EQ(rig.sensor->isTooFast(), c.fast);
    EXPECT_EQ(rig.sensor->isTooSlow(), c.slow);
    rig.Idle(1);
  }
}

TEST_F(SpeedWindow, NotGoodUntilTheWindowIsFull) {
  rig.Start();
  // The new touch adds a zero sample; three more leave the window one short.
  Travel({5, 5});
  EXPECT_FLOAT_EQ(rig.sensor->speed(), 10.f / 3);
  EXPECT_FALSE(rig.sensor->isGood()) << "speed inside the band, window not full";
  rig.SetFinger({115, 300}, TouchPhase::Moved);
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.sensor->speed(), 15.f / 4);
  EXPECT_TRUE(rig.sensor->isGood());
}

TEST_F(SpeedWindow, PeakAboveTheHardLimitReplacesTheMean) {
  struct Case {
    float burst;
    float speed;
    bool fast;
  };
  // maxSpeed 10 × hardSpeedLimit 1.1 = 11.
  const Case cases[] = {{20, 20, true}, {10.5f, 5.625f, false}, {11, 5.75f, false}, {11.5f, 11.5f, true}};
  rig.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.burst);
    Travel({4, 4, c.burst, 4});
    EXPECT_FLOAT_EQ(rig.sensor->speed(), c.speed);
    EXPECT_EQ(rig.sensor->isTooFast(), c.fast);
    rig.Idle(1);
  }
}

TEST_F(SpeedWindow, AFingerUpKeepsTheLastVerdict) {
  rig.Start();
  Travel({5, 5, 5, 5});
  ASSERT_TRUE(rig.sensor->isGood());
  rig.Idle(120);
  EXPECT_FLOAT_EQ(rig.sensor->speed(), 5);
  EXPECT_TRUE(rig.sensor->isGood());
  // A new touch far away adds a zero sample, not the jump.
  rig.SetFinger({400, 900}, TouchPhase::Began);
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.sensor->speed(), 15.f / 4);
}

// ---- the window follows the frame rate ----

int WindowCount(TouchSensor& s) {
  Inspector in = Inspector::Reader(nullptr);
  s.Inspect(in);
  return in.out().at("speedWindowCount").get<int>();
}
bool WindowFull(TouchSensor& s) {
  Inspector in = Inspector::Reader(nullptr);
  s.Inspect(in);
  return in.out().at("speedWindowFull").get<bool>();
}

TEST(TouchSensorWindow, GrowsFromFifteenToThirtyAfterTheFirstMeasurement) {
  SensorRig rig;
  rig.Start();  // three frames without a touch: the meter has run 0.05 s of its interval
  int fullAt15 = -1, grewAt = -1, fullAt30 = -1;
  for (int f = 0; f < 90; ++f) {
    rig.Stroke(1, 4);
    int count = WindowCount(*rig.sensor);
    bool full = WindowFull(*rig.sensor);
    if (count == 15 && full && fullAt15 < 0) fullAt15 = f;
    if (count == 30 && grewAt < 0) {
      grewAt = f;
      EXPECT_FALSE(full) << "the longer window is not full yet";
      EXPECT_FALSE(rig.sensor->isGood());
    }
    if (count == 30 && full && fullAt30 < 0) fullAt30 = f;
  }
  EXPECT_EQ(fullAt15, 14) << "15 samples at the initial rate of 30";
  ASSERT_GT(grewAt, fullAt15);
  // The grown window keeps the 15 it held, takes one at the frame it grows and needs 14 more.
  EXPECT_EQ(fullAt30, grewAt + 14);
  EXPECT_TRUE(rig.sensor->isGood());
}

TEST(TouchSensorWindow, OneSampleLongerStaysFullShorterStaysFull) {
  SensorRig rig;
  rig.Start();
  // 59 frames per second: 29 samples. Then 61: 30, reached by the same sample that is added.
  rig.Stroke(90, 4, 1.f / 59);
  ASSERT_EQ(WindowCount(*rig.sensor), 29);
  ASSERT_TRUE(WindowFull(*rig.sensor));
  for (int f = 0; f < 60; ++f) {
    rig.Stroke(1, 4, 1.f / 61);
    EXPECT_TRUE(WindowFull(*rig.sensor)) << "frame " << f;
  }
  ASSERT_EQ(WindowCount(*rig.sensor), 30);
  // 40 frames per second: 20 samples, trimmed at once.
  for (int f = 0; f < 40; ++f) {
    rig.Stroke(1, 4, 1.f / 40);
    EXPECT_TRUE(WindowFull(*rig.sensor)) << "frame " << f;
  }
  EXPECT_EQ(WindowCount(*rig.sensor), 20);
}

// ---- the pause gesture ----

TEST(TouchSensorPause, GestureEasesTheTimeScale) {
  struct Case {
    const char* name;
    bool enabled;
    bool space;  // the space key instead of a second finger
    bool menuShown;
    bool guided;
    bool pauses;
  };
  const Case cases[] = {
      {"two fingers", true, false, false, false, true},
      {"space key", true, true, false, false, true},
      {"pause not enabled", false, false, false, false, false},
      {"menu shown", true, false, true, false, false},
      {"guided", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SensorRig rig;
    rig.sensor->displayTwoFingerPause = c.enabled;
    rig.Start();
    if (c.menuShown) rig.flow->Set(1, true);
    Time& time = rig.engine->time();
    auto hold = [&] {
      if (c.guided) rig.sensor->Follow({100, 500, 0}, true);
      if (c.space) {
        rig.Press({100, 500});
        rig.engine->input().SetKey(Key::Space, true);
      } else {
        rig.TwoFingers({100, 500});
      }
      rig.Frame();
    };
    for (int i = 0; i < 19; ++i) hold();
    if (!c.pauses) {
      EXPECT_EQ(time.timeScale, 1);
      EXPECT_FALSE(rig.pause->show());
      continue;
    }
    EXPECT_TRUE(rig.pause->show());
    EXPECT_GT(time.timeScale, 0) << "not stopped before a third of a second";
    hold();
    hold();
    EXPECT_EQ(time.timeScale, 0) << "stopped within a third of a second";
    float gameTime = time.time();
    for (int i = 0; i < 10; ++i) hold();
    EXPECT_EQ(time.time(), gameTime) << "game time stands still";

    rig.engine->input().SetKey(Key::Space, false);
    rig.Idle(1);
    EXPECT_FALSE(rig.pause->show()) << "the request is renewed every frame";
    for (int i = 0; i < 20; ++i) rig.Frame();
    EXPECT_EQ(time.timeScale, 1) << "running again within a third of a second";
  }
}

TEST(TouchSensorPause, NoSamplesWhileTimeIsSlowed) {
  SensorRig rig;
  rig.sensor->displayTwoFingerPause = true;
  rig.Start();
  rig.Stroke(40, 4);
  const float before = rig.sensor->speed();
  ASSERT_GT(before, 0);
  // Two fingers racing across the screen while the scale eases to 0 and back.
  Vec2 p{100, 500};
  for (int i = 0; i < 25; ++i) {
    rig.TwoFingers(p);
    rig.Frame();
    p.x += 60;
  }
  EXPECT_EQ(rig.sensor->speed(), before);
  for (int i = 0; i < 19; ++i) {
    rig.Press(p);
    rig.Frame();
    p.x -= 60;
    ASSERT_LT(rig.engine->time().timeScale, 0.99f);
    EXPECT_EQ(rig.sensor->speed(), before) << "frame " << i << " of the restart";
  }
}

// ---- analytics ----

TEST(TouchSensorEvents, LiftedFingerReportedOncePerLift) {
  SensorRig rig;
  rig.Start();
  const Analytics& a = rig.engine->analytics();
  rig.Stroke(120, 4);
  rig.Idle(54);  // 0.9 s: still touching
  EXPECT_EQ(a.Count("distraction"), 0);
  rig.Idle(12);  // past the 1 s lift timeout
  ASSERT_EQ(a.Count("distraction"), 1);
  const Analytics::Event& e = a.events().back();
  EXPECT_EQ(e.event, "distraction");
  ASSERT_EQ(e.props.size(), 1u);
  EXPECT_EQ(e.props[0].first, "type");
  EXPECT_EQ(e.props[0].second, "lifted_finger");
  rig.Idle(180);
  EXPECT_EQ(a.Count("distraction"), 1) << "once per lift";

  rig.Stroke(30, 4);  // touching again re-arms it
  rig.Idle(90);
  EXPECT_EQ(a.Count("distraction"), 2);
}

TEST(TouchSensorEvents, NoLiftReportWithoutASession) {
  SensorRig rig;
  rig.Start();
  rig.Idle(200);
  EXPECT_EQ(rig.engine->analytics().Count("distraction"), 0);
}

TEST(TouchSensorEvents, GuideCircleGoneOncePerSession) {
  for (bool instructions : {true, false}) {
    SCOPED_TRACE(instructions ? "instructions on" : "instructions off");
    SensorRig rig;
    rig.flow->enableInstructions = instructions;
    rig.Start();
    const Analytics& a = rig.engine->analytics();
    for (int i = 0; i < 60; ++i) {
      rig.sensor->Follow({100, 500, 0}, true);
      rig.Press({100, 500});
      rig.Frame();
    }
    EXPECT_EQ(a.Count("guide_circle_gone"), 0) << "the guide circle still shows";
    rig.Stroke(60, 4);  // Follow(…, false) is implied by nobody calling it: track stays as last set
    rig.sensor->Follow({100, 500, 0}, false);
    rig.Stroke(60, 4);
    EXPECT_EQ(a.Count("guide_circle_gone"), instructions ? 1 : 0);

    // Closing the session re-arms it for the next one.
    rig.sensor->ReturnToMenu();
    rig.Idle(2);
    rig.Stroke(30, 4);
    EXPECT_EQ(a.Count("guide_circle_gone"), instructions ? 2 : 0);
  }
}

// ---- guided mode ----

TEST(TouchSensorGuided, FollowPutsTheGuideDotInScreenPixels) {
  SensorRig rig;
  rig.Start();
  // The canvas makes world positions of its descendants screen pixels.
  rig.sensor->Follow({300, 400, 0}, true);
  EXPECT_TRUE(rig.sensor->isInstruction());
  Vec3 m = rig.sensor->curMouse();
  EXPECT_NEAR(m.x, 300.f * 639 / 1080, 1e-2);
  EXPECT_NEAR(m.y, 400.f * 1136 / 1920, 1e-2);
  Vec3 mp = rig.sensor->mousePosition();
  EXPECT_NEAR(mp.x, 300, 1e-2);
  EXPECT_NEAR(mp.y, 400, 1e-2);

  // Following means within the canvas scale × 100 pixels (169 on this screen) of the dot.
  struct Case {
    Vec2 finger;
    bool following;
  };
  const float scale = 1920.f / 1136;
  const Case cases[] = {{{300, 400}, true},
                        {{300 + 100 * scale - 1, 400}, true},
                        {{300, 400 + 100 * scale + 1}, false},
                        {{900, 1500}, false}};
  for (const Case& c : cases) {
    rig.Press(c.finger);
    rig.engine->input().SetTouches(std::vector<Touch>{Touch{0, c.finger, {}, TouchPhase::Moved}});
    EXPECT_EQ(rig.sensor->isFollowingInstruction(), c.following) << c.finger.x << ", " << c.finger.y;
  }
  rig.engine->input().SetTouches({});
  EXPECT_TRUE(rig.sensor->isFollowingInstruction()) << "no pointer held";
  rig.sensor->Follow({300, 400, 0}, false);
  EXPECT_FALSE(rig.sensor->isInstruction());
}

TEST(TouchSensorGuided, WithTheMenuShownOnlyPressesOnTheDotCount) {
  for (bool onDot : {true, false}) {
    SCOPED_TRACE(onDot ? "on the dot" : "away from the dot");
    SensorRig rig;
    rig.Start();
    rig.flow->Set(0.5f, true);  // the menu is still partly shown
    for (int i = 0; i < 10; ++i) {
      rig.sensor->Follow({300, 400, 0}, true);
      rig.Press(onDot ? Vec2{320, 410} : Vec2{800, 1400});
      rig.Frame();
    }
    EXPECT_EQ(rig.sensor->isTouching(), onDot);
  }
}

TEST(TouchSensorInput, NoPressWhileAControlIsSelectedOrTheStatisticsShow) {
  SensorRig rig;
  SceneObject& button = rig.engine->scene()->CreateObject("Button", &rig.canvas->object());
  button.AddComponent<Button>();
  rig.Start();
  rig.flow->Set(0, false);  // the statistics page is current
  rig.Stroke(10, 4);
  EXPECT_FALSE(rig.sensor->isTouching());

  rig.flow->Set(0, true);
  UiSystem& ui = rig.engine->System<UiSystem>();
  ui.SetSelectedGameObject(&button);
  ASSERT_EQ(ui.currentSelectedGameObject(), &button);
  rig.Frame();
  EXPECT_FALSE(rig.sensor->isTouching()) << "a selected control holds the pointer";

  ui.SetSelectedGameObject(nullptr);
  rig.Stroke(10, 4);
  EXPECT_TRUE(rig.sensor->isTouching());
}

// ---- inspection ----

TEST(TouchSensorInspect, ListsEveryFieldAndPropertyByItsName) {
  SensorRig rig;
  rig.sensor->settings = {{"id_easy", 2, 20, 1.2f}};
  rig.Start();
  Inspector in = Inspector::Reader(rig.engine->scene());
  rig.sensor->Inspect(in);
  const nlohmann::json& out = in.out();
  for (const char* name : {"settings",
                           "displaySizeStats",
                           "displayTwoFingerPause",
                           "touchSended",
                           "circleDataSended",
                           "minSpeed",
                           "maxSpeed",
                           "hardSpeedLimit",
                           "historyTime",
                           "touchLiftTimeout",
                           "statsTime",
                           "statsLabel",
                           "statsText",
                           "lastGroup",
                           "lastLabel",
                           "lastText",
                           "referenceScreenSize",
                           "referenceScreenCenter",
                           "isGood",
                           "isTooFast",
                           "isTooSlow",
                           "isTouching",
                           "isInstruction",
                           "isFollowingInstruction",
                           "curMouse",
                           "mousePosition",
                           "mouseRay",
                           "currentTime",
                           "isRunning",
                           "totalTime",
                           "totalSize",
                           "maxTime",
                           "maxSize",
                           "count"})
    EXPECT_TRUE(out.contains(name)) << name;
  EXPECT_EQ(out.at("settings").at(0).at("name"), "id_easy");
  EXPECT_EQ(out.at("settings").at(0).at("hardSpeedLimit"), 1.2);
  EXPECT_EQ(out.at("statsLabel"), "Canvas/StatsLabel");

  // A scenario may set the presets and call the handlers.
  Inspector w = Inspector::Writer(rig.engine->scene(), "settings",
                                  nlohmann::json::parse(R"([{"name":"id_easy","minSpeed":1,"maxSpeed":5},
                                                            {"name":"id_hard","minSpeed":3,"maxSpeed":9}])"));
  rig.sensor->Inspect(w);
  ASSERT_TRUE(w.found());
  ASSERT_EQ(rig.sensor->settings.size(), 2u);
  EXPECT_FLOAT_EQ(rig.sensor->settings[0].hardSpeedLimit, 1.1f) << "an omitted member keeps its default";
  Inspector call = Inspector::Caller(rig.engine->scene(), "ApplyDifficulty", nlohmann::json::array({1.0}));
  rig.sensor->Inspect(call);
  EXPECT_TRUE(call.found());
  EXPECT_FLOAT_EQ(rig.sensor->minSpeed, 3);
  Inspector ro = Inspector::Writer(rig.engine->scene(), "isGood", true);
  rig.sensor->Inspect(ro);
  EXPECT_FALSE(ro.error().empty()) << "a property is read-only";
}

}  // namespace
}  // namespace lull

namespace lull {
namespace {

// Switching between the finger and the guide dot is no movement: the jump from one to the other must
// not enter the speed window (it read as a burst far above the hard limit, "a little slower").
TEST(TouchSensorGuided, SwitchingToAndFromTheGuideDotAddsNoJump) {
  SensorRig rig;
  rig.Start();
  rig.Stroke(40, 2);  // a steady, good stroke on the left of the screen
  ASSERT_FALSE(rig.sensor->isTooFast());
  for (bool guided : {true, false}) {
    // The dot stands far from the finger: at the other end of the screen.
    rig.sensor->Follow({1000, 1800, 0}, guided);
    rig.Press({rig.sensor->mousePosition().x, rig.sensor->mousePosition().y});
    rig.Frame();
    EXPECT_FALSE(rig.sensor->isTooFast())
        << (guided ? "into" : "out of") << " the guide, speed " << rig.sensor->speed();
  }
}

}  // namespace
}  // namespace lull
