// AudioController driven by real pace testers through real frames: the rendered level follows the
// tester's goodness and the rendered pitch its paceFactor.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_controller.h"
#include "core/tilt_tester.h"
#include "core/touch_tester.h"
#include "platform/audio/audio_source.h"
#include "tests/testing/sound_capture.h"

namespace lull {
namespace {

using testing::SoundCapture;
using testing::Tone480;
using testing::ToneRms;

constexpr float kDt = 1.f / 60;
constexpr float kTarget = 16;  // the tester's target movement: 0.5 of a 1920-pixel screen per second

template <class Tester> struct Rig {
  Rig() : capture(engine) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    tester = &scene.CreateObject("Tester").AddComponent<Tester>();
    SceneObject& sound = scene.CreateObject("Sound");
    source = &sound.AddComponent<AudioSource>();
    source->clip = &Tone480();
    source->loop = true;
    source->playOnAwake = true;
    controller = &sound.AddComponent<AudioController>();
    controller->touchTester = tester;
    controller->audioSource = source;
    engine.ActivateScene();
  }
  // One finger: down after a good pause, then `frames` frames moving `px` pixels down each.
  void Stroke(float px, int frames) {
    for (int i = 0; i < 30; ++i) Touches({});
    Touches({Touch{0, finger, {}, TouchPhase::Began}});
    for (int i = 0; i < frames; ++i) {
      finger.y -= px;
      Touches({Touch{0, finger, {0, -px}, TouchPhase::Moved}});
    }
  }
  void Touches(std::vector<Touch> t) {
    engine.input().BeginFrame();
    engine.input().SetTouches(t);
    engine.Frame(kDt);
  }

  Engine engine;
  SoundCapture capture;
  Tester* tester = nullptr;
  AudioSource* source = nullptr;
  AudioController* controller = nullptr;
  Vec2 finger{540, 1900};
};

TEST(AudioController, RenderedLevelFollowsTheTestersGoodness) {
  Rig<TouchTester> rig;
  rig.tester->trackPoint = false;
  for (int i = 0; i < 30; ++i) rig.Touches({});
  rig.Touches({Touch{0, rig.finger, {}, TouchPhase::Began}});
  int checked = 0;
  for (int i = 0; i < 100; ++i) {
    const float before = rig.tester->goodness;
    rig.finger.y -= kTarget;
    rig.Touches({Touch{0, rig.finger, {0, -kTarget}, TouchPhase::Moved}});
    EXPECT_EQ(rig.source->volume, rig.tester->goodness);
    if (i % 20 == 19) {
      // Goodness rises 1/120 per frame and the mixer glides from the last volume to the new one
      // within the frame, so the frame's level lies between the two.
      const double level = rig.capture.Rms(rig.capture.lastFrame()) / ToneRms();
      EXPECT_GT(level, before - 0.001) << "frame " << i;
      EXPECT_LT(level, rig.tester->goodness + 0.001) << "frame " << i;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 5);
  EXPECT_GT(rig.tester->goodness, 0.8f);
}

TEST(AudioController, FollowsATiltTesterToo) {
  Rig<TiltTester> rig;
  rig.tester->useRotation = rig.tester->useAcceleration = false;  // always good: 1 after a second
  for (int i = 0; i < 30; ++i) rig.Touches({});
  EXPECT_EQ(rig.source->volume, 0.5f);
  EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()) / ToneRms(), 0.5 - 1 / 60.0 / 2, 0.002) << "gliding up";
  for (int i = 0; i < 40; ++i) rig.Touches({});
  EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()) / ToneRms(), 1, 0.002);
  EXPECT_EQ(rig.source->pitch, 1);
}

TEST(AudioController, PitchFollowsThePaceFactorWhenAsked) {
  struct Case {
    const char* name;
    bool trackPoint, adjustPitch;
    float pitchFactor, px;
    float pitch;
  };
  const Case cases[] = {
      {"10 pixels per frame too fast", false, true, 0.01f, 26, 1.1f},
      {"9.5 pixels per frame too slow, still a good pace", false, true, 0.01f, 6.5f, 0.905f},
      {"a larger factor", false, true, 0.05f, 20, 1.2f},
      {"on target", false, true, 0.01f, 16, 1},
      {"tracking a point has no pace factor", true, true, 0.01f, 16, 1},
      {"pitch not driven", false, false, 0.01f, 26, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig<TouchTester> rig;
    rig.tester->trackPoint = c.trackPoint;
    rig.controller->adjustPitch = c.adjustPitch;
    rig.controller->pitchFactor = c.pitchFactor;
    rig.Stroke(c.px, 40);  // the 20-frame window holds only the steady movement
    EXPECT_NEAR(rig.source->pitch, c.pitch, 1e-5f);
    ASSERT_GT(rig.source->volume, 0.1f) << "audible";
    const size_t last = rig.capture.lastFrame();
    EXPECT_NEAR(rig.capture.Frequency(last - 9, last), 480 * c.pitch, 1.0) << "rendered";
  }
}

}  // namespace
}  // namespace lull
