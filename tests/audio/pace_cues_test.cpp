// PaceCues driven through real frames: a real TouchSensor judges scripted strokes, the cues are
// counted and their sound is read from the loopback mixer. The scripts swing a finger at a pace
// for some seconds each; the table says which cues come out and when.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/pace_cues.h"
#include "core/fps_counter.h"
#include "core/touch_sensor.h"
#include "platform/audio/audio_source.h"
#include "tests/testing/sound_capture.h"
#include "tests/testing/allocation_counter.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull {
namespace {

using testing::SoundCapture;
using testing::Tone;

constexpr float kDt = 1.f / 60;

// Pixels per frame on the 1920-pixel screen: good is 4.7 reference units per frame (the default
// band is 1 to 10), fast 23.7 (above the hard limit of 11), slow 0.6.
enum Pace { Good, Fast, Slow, Lifted };
constexpr float kPixels[] = {8, 40, 1, 0};

struct Stretch {
  Pace pace;
  float seconds;
};

struct Rig {
  Rig() : capture(engine) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    sensor = &scene.CreateObject("Sensor").AddComponent<TouchSensor>();
    scene.CreateObject("FPS").AddComponent<FPSCounter>();
    // The pause request without the overlay (it lives in a higher layer).
    engine.singletons().Register<PauseStatsState>(pauseState);
    SceneObject& o = scene.CreateObject("Cues");
    source = &o.AddComponent<AudioSource>();
    cues = &o.AddComponent<PaceCues>();
    cues->fastClip = &fastTone;
    cues->slowClip = &slowTone;
  }
  // Starts, and strokes at a good pace for two seconds so the frame-rate meter settles.
  void Start() {
    engine.ActivateScene();
    Play({{Good, 2}});
    ASSERT_TRUE(sensor->isGood());
  }
  void Play(const std::vector<Stretch>& script) {
    for (const Stretch& s : script)
      for (int n = static_cast<int>(std::lround(s.seconds / kDt)); n > 0; --n) Finger(s.pace);
  }
  void Finger(Pace pace) {
    engine.input().BeginFrame();
    touches.clear();  // reused: the script itself allocates nothing per frame
    if (pace == Lifted) {
      down = false;
    } else {
      const bool began = !down;
      down = true;
      if (!began && ++leg == 30) {
        leg = 0;
        dir = -dir;
      }
      const Vec2 d{0, began ? 0.f : dir * kPixels[pace]};
      finger = finger + d;
      touches.push_back(Touch{0, finger, d, began ? TouchPhase::Began : TouchPhase::Moved});
      if (secondFinger) touches.push_back(Touch{1, {900, 300}, {}, TouchPhase::Stationary});
    }
    engine.input().SetTouches(touches);
    engine.Frame(kDt);
  }
  // Seconds of the warmed-up script at which each cue came, and its side.
  std::vector<std::pair<float, PaceCueSide>> Cues() const {
    std::vector<std::pair<float, PaceCueSide>> out;
    for (const PaceCueEvent& e : cues->events()) out.emplace_back(e.time - 2, e.side);
    return out;
  }

  AudioClip fastTone = Tone(960, 0.5f, 0.5f);
  AudioClip slowTone = Tone(240, 0.5f, 0.5f);
  testing::PauseStandIn pauseState;  // before the engine: it outlives it
  Engine engine;
  SoundCapture capture;
  TouchSensor* sensor = nullptr;
  PauseStatsState* pause = &pauseState;
  AudioSource* source = nullptr;
  PaceCues* cues = nullptr;
  Vec2 finger{540, 960};
  std::vector<Touch> touches = std::vector<Touch>(2);
  bool down = false;
  bool secondFinger = false;  // the pause gesture
  int leg = 0;
  float dir = 1;
};

constexpr PaceCueSide F = PaceCueSide::TooFast, S = PaceCueSide::TooSlow;

TEST(PaceCues, CueOncePerExcursionAfterTheHoldAndNeverMoreOftenThanTheInterval) {
  struct Case {
    const char* what;
    std::vector<Stretch> script;
    std::vector<std::pair<float, PaceCueSide>> cues;  // seconds into the script (±0.1 s: the speed
                                                      // window takes a few frames to cross the band)
  };
  const Case cases[] = {
      {"good throughout", {{Good, 20}}, {}},
      {"fast for 3 s", {{Good, 2}, {Fast, 3}, {Good, 5}}, {{2.5f, F}}},
      {"slow for 3 s", {{Good, 2}, {Slow, 3}, {Good, 5}}, {{2.9f, S}}},
      {"fast for 15 s: one cue, not one every interval", {{Good, 1}, {Fast, 15}, {Good, 3}}, {{1.5f, F}}},
      {"fast, good, fast again within the interval: the second waits",
       {{Fast, 1}, {Good, 1}, {Fast, 4}},
       {{0.5f, F}, {4.5f, F}}},
      {"fast, back for longer than the interval, fast again",
       {{Fast, 1}, {Good, 5}, {Fast, 2}},
       {{0.5f, F}, {6.5f, F}}},
      {"fast straight into slow: the other side after the interval", {{Fast, 2}, {Slow, 6}}, {{0.5f, F}, {4.5f, S}}},
      {"a lifted finger is not too slow", {{Good, 1}, {Lifted, 5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Start();
    rig.Play(c.script);
    const auto got = rig.Cues();
    ASSERT_EQ(got.size(), c.cues.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].second, c.cues[i].second) << i;
      EXPECT_NEAR(got[i].first, c.cues[i].first, 0.45f) << i;
    }
    for (size_t i = 1; i < got.size(); ++i) EXPECT_GE(got[i].first - got[i - 1].first, rig.cues->minInterval - 1e-3f);
  }
}

TEST(PaceCues, JitterShorterThanTheHoldGivesNoCue) {
  // Short slow spells take the window's mean under the band for about 0.2 s each: shorter than the
  // default hold of 0.5 s, so no cue; a hold shorter than the spells cues the first spell and the
  // fourth, the first to begin after the 4 s interval (spells begin every 1.6 s).
  for (float hold : {0.5f, 0.1f}) {
    SCOPED_TRACE(::testing::Message() << "hold " << hold);
    Rig rig;
    rig.cues->holdTime = hold;
    rig.Start();
    for (int i = 0; i < 6; ++i) rig.Play({{Slow, 0.6f}, {Good, 1.0f}});
    EXPECT_EQ(rig.cues->cueCount(), hold >= 0.5f ? 0 : 2);
  }
}

TEST(PaceCues, TheModeDecidesSoundAndVibration) {
  struct Case {
    PaceCueMode mode;
    int cues, vibrations;
    bool heard;
  };
  for (Case c : {Case{PaceCueMode::Off, 0, 0, false}, Case{PaceCueMode::Sound, 1, 0, true},
                 Case{PaceCueMode::SoundAndVibration, 1, 1, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rig rig;
    rig.cues->mode = c.mode;
    rig.Start();
    const size_t quietFrom = rig.capture.lastFrame();
    rig.Play({{Fast, 1}});
    EXPECT_EQ(rig.cues->cueCount(), c.cues);
    EXPECT_EQ(rig.engine.deviceServices().vibrations, c.vibrations);
    EXPECT_EQ(rig.capture.Rms(quietFrom - 60, quietFrom), 0) << "silent while the pace was good";
    const double level = rig.capture.Rms(quietFrom, rig.capture.lastFrame());
    if (c.heard) {
      EXPECT_GT(level, 0.02);
      // The too-fast clip: a 960 Hz tone.
      EXPECT_NEAR(rig.capture.Frequency(rig.capture.lastFrame() - 10, rig.capture.lastFrame()), 960, 10);
    } else {
      EXPECT_EQ(level, 0);
    }
  }
}

TEST(PaceCues, NoCueWhileThePauseStatisticsShow) {
  Rig rig;
  rig.sensor->displayTwoFingerPause = true;
  rig.Start();
  rig.secondFinger = true;
  rig.Play({{Fast, 3}});
  EXPECT_TRUE(rig.pause->show());
  EXPECT_EQ(rig.cues->cueCount(), 0);
  // Released while the pace is still too fast: the cue follows after the hold.
  rig.secondFinger = false;
  rig.Play({{Fast, 2}});
  EXPECT_EQ(rig.cues->cueCount(), 1);
}

// Once each clip has played (the mixer uploads a clip the first time), a frame that judges the pace
// and one that gives a cue allocate nothing.
TEST(PaceCues, CueingFramesAllocateNothingOnceTheClipsAreUploaded) {
  if (!::lull::testing::AllocationScope::available())
    GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  Rig rig;
  rig.Start();
  rig.Play({{Fast, 1}, {Slow, 5}, {Good, 5}});
  ASSERT_EQ(rig.cues->cueCount(), 2);
  // The capture's buffer grows with the rendered sound: it belongs to the test, not to the frame.
  rig.engine.System<AudioMixer>().SetRenderSink({});
  const std::vector<Stretch> script{{Fast, 1}, {Good, 4}, {Slow, 1}};
  ::lull::testing::AllocationScope counting;
  rig.Play(script);
  const long allocations = counting.count();
  EXPECT_EQ(rig.cues->cueCount(), 4);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace lull
