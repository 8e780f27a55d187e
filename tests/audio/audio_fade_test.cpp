// AudioFade driven through real frames: a real TouchSensor judges scripted fingers, the pause
// gesture stops the game clock, and the levels are read from audio rendered by the loopback mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "audio/audio_fade.h"
#include "core/fps_counter.h"
#include "core/touch_sensor.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/inspector.h"
#include "tests/testing/shared_state_stand_ins.h"
#include "tests/testing/sound_capture.h"

namespace lull {
namespace {

using testing::SoundCapture;
using testing::Tone480;
using testing::ToneRms;

constexpr float kDt = 1.f / 60;

struct Rig {
  Rig() : capture(engine) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    sensor = &scene.CreateObject("Sensor").AddComponent<TouchSensor>();
    scene.CreateObject("FPS").AddComponent<FPSCounter>();
    // The pause request without the overlay (it lives in a higher layer).
    engine.singletons().Register<PauseStatsState>(pause);
    SceneObject& sound = scene.CreateObject("Ambient");
    source = &sound.AddComponent<AudioSource>();
    source->clip = &Tone480();
    source->loop = true;
    fade = &sound.AddComponent<AudioFade>();
  }
  void Start() { engine.ActivateScene(); }

  // One frame with the finger moving `px` screen pixels up or down (it turns around every 30
  // frames, so it stays on screen), plus a resting second finger when asked.
  void Finger(float px, bool secondFinger = false) {
    const bool began = !down;
    if (!began) {
      if (++leg == 30) {
        leg = 0;
        dir = -dir;
      }
    }
    down = true;
    const Vec2 d = began ? Vec2{} : axis * (dir * px);
    if (!began) finger = finger + d;
    std::vector<Touch> t{Touch{0, finger, d, began ? TouchPhase::Began : TouchPhase::Moved}};
    if (secondFinger) t.push_back(Touch{1, {900, 300}, {}, TouchPhase::Stationary});
    Frame(t);
  }
  void Frame(const std::vector<Touch>& t) {
    engine.input().BeginFrame();
    engine.input().SetTouches(t);
    engine.Frame(kDt);
    fades.push_back(fade->fade());
  }
  // 8 pixels per frame is 4.7 reference units per frame on a 1920-pixel screen: inside the default
  // band of 1 to 10. 40 pixels (23.7 units) is above the hard limit of 11.
  static constexpr float kGood = 8, kFast = 40;
  // Too fast long enough for the frame-rate meter to settle the window at 30 samples, then good
  // until the sensor reports a good pace: the fade has not moved yet.
  void WarmUp() {
    for (int i = 0; i < 90; ++i) Finger(kFast);
    ASSERT_TRUE(sensor->isTooFast());
    ASSERT_EQ(fade->fade(), 0);
    ASSERT_FALSE(source->isPlaying()) << "nothing plays before a good pace";
    while (!sensor->isGood() && fades.size() < 400) Finger(kGood);
    ASSERT_TRUE(sensor->isGood());
  }
  // Runs until the fade reaches `to`; returns how many frames it was on its way: from the last
  // frame that left it at `from` (the engine may run the fade before or after the sensor, so the
  // first of them can be the frame that ended the warm-up).
  int FramesToReach(float from, float to, float px, bool secondFinger = false) {
    for (int i = 0; i < 300 && fade->fade() != to; ++i) Finger(px, secondFinger);
    if (fade->fade() != to) return -1;
    size_t at = fades.size() - 1;
    while (at > 0 && fades[at - 1] != from) --at;
    return static_cast<int>(fades.size() - at);
  }
  // Good frames until the source plays; false if it never starts.
  bool UntilPlaying() {
    for (int i = 0; i < 60 && !source->isPlaying(); ++i) Finger(kGood);
    return source->isPlaying();
  }
  double Level() const { return capture.Rms(capture.lastFrame()) / ToneRms(); }

  testing::PauseStandIn pause;  // before the engine: it outlives it
  Engine engine;
  SoundCapture capture;
  TouchSensor* sensor = nullptr;
  AudioSource* source = nullptr;
  AudioFade* fade = nullptr;
  Vec2 finger{540, 960};
  Vec2 axis{0, 1};  // the direction the finger swings along
  bool down = false;
  int leg = 0;
  float dir = 1;
  std::vector<float> fades;
};

TEST(AudioFade, FadesInAndOutInOneSecondOfRealTimeWithThePace) {
  Rig rig;
  rig.Start();
  rig.WarmUp();
  EXPECT_EQ(rig.FramesToReach(0, 1, Rig::kGood), 60) << "0 to 1 in one second";
  EXPECT_EQ(rig.source->volume, 1);
  EXPECT_TRUE(rig.sensor->isGood());
  rig.Finger(Rig::kGood);
  EXPECT_NEAR(rig.Level(), 1, 0.002);

  EXPECT_EQ(rig.FramesToReach(1, 0, Rig::kFast), 60) << "1 to 0 in one second once the pace is lost";
  rig.Finger(Rig::kFast);
  EXPECT_NEAR(rig.Level(), 0, 1e-4);
  EXPECT_TRUE(rig.source->isPlaying()) << "a faded-out source keeps playing";
}

TEST(AudioFade, RenderedLevelScalesBetweenMinimumAndMaximumVolume) {
  struct Case {
    float minVolume, maxVolume;
  };
  for (Case c : {Case{0, 1}, Case{0, 0.5f}, Case{0.25f, 1}, Case{0.1f, 0.4f}}) {
    SCOPED_TRACE(::testing::Message() << c.minVolume << ".." << c.maxVolume);
    Rig rig;
    rig.fade->minVolume = c.minVolume;
    rig.fade->maxVolume = c.maxVolume;
    rig.Start();
    rig.WarmUp();
    ASSERT_EQ(rig.FramesToReach(0, 1, Rig::kGood), 60);
    rig.Finger(Rig::kGood);
    const double in = rig.Level();
    EXPECT_NEAR(in, c.maxVolume, 0.002);
    ASSERT_EQ(rig.FramesToReach(1, 0, Rig::kFast), 60);
    rig.Finger(Rig::kFast);
    EXPECT_NEAR(rig.Level(), c.minVolume, 0.002);
    RecordProperty("level_" + std::to_string(c.maxVolume), std::to_string(in));
  }
}

TEST(AudioFade, HalfwayThroughTheFadeTheLevelIsHalf) {
  Rig rig;
  rig.Start();
  rig.WarmUp();
  while (rig.fade->fade() < 0.5f) rig.Finger(Rig::kGood);
  EXPECT_NEAR(rig.fade->fade(), 0.5f, 1e-4f);
  // The mixer glides from the previous frame's volume (1/60 lower) within the frame.
  EXPECT_NEAR(rig.Level(), 0.5 - 1 / 120.0, 0.002);
}

TEST(AudioFade, ThePauseGestureFadesOutWhileGameTimeStands) {
  Rig rig;
  rig.sensor->displayTwoFingerPause = true;
  rig.Start();
  rig.WarmUp();
  ASSERT_EQ(rig.FramesToReach(0, 1, Rig::kGood), 60);

  const float gameTime = rig.engine.time().time();
  EXPECT_EQ(rig.FramesToReach(1, 0, Rig::kGood, /*secondFinger=*/true), 60) << "one second of real time";
  EXPECT_EQ(rig.engine.time().timeScale, 0);
  EXPECT_LT(rig.engine.time().time() - gameTime, 0.2f) << "game time stopped within a third of a second";
  EXPECT_TRUE(rig.sensor->isTouching());
  rig.Finger(Rig::kGood, true);
  EXPECT_NEAR(rig.Level(), 0, 1e-4);

  // Released: the speed kept its last (good) value, so the sound returns.
  EXPECT_EQ(rig.FramesToReach(0, 1, Rig::kGood), 60);
  EXPECT_EQ(rig.engine.time().timeScale, 1);
}

TEST(AudioFade, LocationWeakensTheTargetOutsideTheRegion) {
  struct Case {
    const char* name;
    Rect region;
    float feather;
    float u, v;  // pointer, fractions of the screen
    float fade;  // where the fade settles
    Vec2 swing;  // along the region's edge, so the distance stays put
  };
  const Case cases[] = {
      {"whole screen", {0, 0, 1, 1}, 0.2f, 0.1f, 0.5f, 1, {0, 1}},
      {"right half, inside", {0.5f, 0, 0.5f, 1}, 0.2f, 0.6f, 0.5f, 1, {0, 1}},
      {"right half, on its edge", {0.5f, 0, 0.5f, 1}, 0.2f, 0.5f, 0.5f, 1, {0, 1}},
      {"right half, 0.1 outside", {0.5f, 0, 0.5f, 1}, 0.2f, 0.4f, 0.5f, 0.5f, {0, 1}},
      {"right half, 0.2 outside", {0.5f, 0, 0.5f, 1}, 0.2f, 0.3f, 0.5f, 0, {0, 1}},
      {"right half, 0.3 outside", {0.5f, 0, 0.5f, 1}, 0.2f, 0.2f, 0.5f, 0, {0, 1}},
      {"top half, 0.05 below", {0, 0.5f, 1, 0.5f}, 0.2f, 0.5f, 0.45f, 0.75f, {1, 0}},
      {"no feather, outside", {0.5f, 0, 0.5f, 1}, 0, 0.4f, 0.5f, 0, {0, 1}},
      {"no feather, inside", {0.5f, 0, 0.5f, 1}, 0, 0.6f, 0.5f, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.fade->locationBased = true;
    rig.fade->locationRect = c.region;
    rig.fade->locationFeather = c.feather;
    rig.finger = {c.u * 1080, c.v * 1920};
    rig.axis = c.swing;
    rig.Start();
    rig.WarmUp();
    for (int i = 0; i < 80; ++i) rig.Finger(Rig::kGood);
    ASSERT_TRUE(rig.sensor->isGood());
    EXPECT_NEAR(rig.fade->fade(), c.fade, 1e-5f);
    EXPECT_EQ(rig.fade->fade(), rig.fade->fade()) << "not NaN";
  }
}

TEST(AudioFade, ARandomStartBeginsSilentSomewhereInTheClipAndStartsTheTimedEvent) {
  Rig rig;
  rig.fade->randomPlayPosition = true;
  rig.Start();
  Random expected{EngineServices{}.seed};  // the stream the engine draws from
  rig.WarmUp();
  ASSERT_TRUE(rig.UntilPlaying());
  const float length = Tone480().length();
  const float start = expected.value() * length;
  // The position after the start frame: the placed one plus the frame just rendered.
  EXPECT_NEAR(rig.source->time(), std::fmod(start + kDt, length), 1e-3f);
  EXPECT_LT(rig.Level(), 1 / 60.0 + 0.002) << "a silent start";
  const float startClock = rig.engine.time().unscaledTime();

  for (int i = 0; i < 90; ++i) rig.Finger(Rig::kGood);
  rig.engine.analytics().SendEvent("session_start");
  const auto& sent = rig.engine.analytics().events().back();
  ASSERT_TRUE(sent.elapsed.has_value());
  EXPECT_NEAR(*sent.elapsed, rig.engine.time().unscaledTime() - startClock, 1e-4f);

  // Another component stops the source (the screen flow does once the menu is back): the next good
  // frame restarts it silent, at a new random point, and starts the timed event again.
  ASSERT_EQ(rig.fade->fade(), 1);
  rig.source->Stop();
  rig.Finger(Rig::kGood);
  EXPECT_TRUE(rig.source->isPlaying());
  EXPECT_NEAR(rig.fade->fade(), 1 / 60.f, 1e-5f);
  EXPECT_LT(rig.Level(), 1 / 60.0 + 0.002) << "silent again, not at the fade it had";
  const float restart = expected.value() * length;
  EXPECT_NEAR(rig.source->time(), std::fmod(restart + kDt, length), 1e-3f);
  const float restartClock = rig.engine.time().unscaledTime();
  for (int i = 0; i < 30; ++i) rig.Finger(Rig::kGood);
  rig.engine.analytics().SendEvent("session_start");
  ASSERT_TRUE(rig.engine.analytics().events().back().elapsed.has_value());
  EXPECT_NEAR(*rig.engine.analytics().events().back().elapsed, rig.engine.time().unscaledTime() - restartClock, 1e-4f);
  EXPECT_NEAR(*rig.engine.analytics().events().back().elapsed, 30 * kDt, 1e-4f);
}

TEST(AudioFade, APlainStartPlaysFromTheBeginningWithoutATimedEvent) {
  Rig rig;
  rig.Start();
  rig.WarmUp();
  ASSERT_TRUE(rig.UntilPlaying());
  EXPECT_NEAR(rig.source->time(), kDt, 1e-3f);
  rig.engine.analytics().SendEvent("session_start");
  EXPECT_FALSE(rig.engine.analytics().events().back().elapsed.has_value());
}

TEST(AudioFade, WithoutASoundSourceItDoesNothing) {
  testing::PauseStandIn pause;  // before the engine: it outlives it
  Engine engine;
  engine.log().echoToStderr = false;
  Scene& scene = engine.CreateEmptyScene();
  engine.singletons().Register<PauseStatsState>(pause);
  scene.CreateObject("Sensor").AddComponent<TouchSensor>();
  AudioFade& fade = scene.CreateObject("Silent").AddComponent<AudioFade>();
  engine.ActivateScene();
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(fade.fade(), 0);
}

TEST(AudioFade, InspectorListsTheTuningValues) {
  Rig rig;
  rig.Start();
  Inspector writer = Inspector::Writer(rig.engine.scene(), "locationRect", nlohmann::json::array({0.5, 0, 0.5, 1}));
  rig.fade->Inspect(writer);
  EXPECT_EQ(writer.error(), "");
  EXPECT_EQ(rig.fade->locationRect, Rect(0.5f, 0, 0.5f, 1));
  Inspector reader = Inspector::Reader(rig.engine.scene());
  rig.fade->Inspect(reader);
  for (const char* name : {"minVolume", "maxVolume", "fadeSpeed", "locationBased", "locationRect", "locationFeather",
                           "randomPlayPosition", "fade"})
    EXPECT_TRUE(reader.out().contains(name)) << name;
  EXPECT_EQ(reader.out().at("locationRect"), nlohmann::json::array({0.5, 0, 0.5, 1}));
}

}  // namespace
}  // namespace lull
