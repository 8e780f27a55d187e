// A steady frame of the soundscape and the pace testers allocates nothing: the fades, the pitch,
// the depth volume, the testers' judgement, colour, marker, hint and the tilt readout rewritten
// every frame. Allocations on this thread are counted by the test helpers' shared counter (library
// threads, such as OpenAL's mixer, are not counted).
#include <gtest/gtest.h>

#include "tests/testing/allocation_counter.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "audio/audio_controller.h"
#include "audio/audio_depth_controller.h"
#include "audio/audio_fade.h"
#include "core/fps_counter.h"
#include "core/tilt_tester.h"
#include "core/touch_sensor.h"
#include "core/touch_tester.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/testing/shared_state_stand_ins.h"
#include "tests/testing/sound_capture.h"

namespace lull {
namespace {

using testing::Tone;

using Counting = ::lull::testing::AllocationScope;

// Makes one known allocation and expects a count of exactly 1, so a counter that sees nothing
// cannot pass as zero allocations. The volatile pointer keeps the optimizer from dropping the
// unused new and delete pair.
bool CountingWorks() {
  Counting c;
  void* volatile p = ::operator new(64);
  ::operator delete(p);
  return c.count() == 1;
}

TEST(SteadyFrame, SoundscapeAndPaceTestersAllocateNothing) {
  if (!Counting::available()) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  ASSERT_TRUE(CountingWorks()) << "another replacement of operator new is in charge";
  const AudioClip tone = Tone(480);
  EngineServices services;
  if (const char* dir = std::getenv("LULL_ASSETS_DIR")) services.assetsRoot = dir;
  testing::PauseStandIn pause;  // the pause request without the overlay; outlives the engine
  Engine engine(std::move(services));
  engine.log().echoToStderr = false;
  // Rendered in loopback mode into the mixer's own buffer (no sink keeps it).
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.SetMode(AudioMixer::Mode::Loopback);
  Scene& scene = engine.CreateEmptyScene();
  TouchSensor& sensor = scene.CreateObject("Sensor").AddComponent<TouchSensor>();
  scene.CreateObject("FPS").AddComponent<FPSCounter>();
  engine.singletons().Register<PauseStatsState>(pause);
  scene.CreateObject("Localization").AddComponent<LocalizationManager>();

  SceneObject& testerObj = scene.CreateObject("Tester");
  testerObj.AddComponent<Camera>();
  TouchTester& tester = testerObj.AddComponent<TouchTester>();
  tester.trackPoint = false;
  SceneObject& hint = scene.CreateObject("Hint");
  hint.AddComponent<RectTransform>();
  tester.helpText = &hint.AddComponent<Text>();
  tester.helper = &scene.CreateObject("Marker").AddComponent<RectTransform>();

  SceneObject& tiltObj = scene.CreateObject("Tilt");
  TiltTester& tilt = tiltObj.AddComponent<TiltTester>();
  SceneObject& readout = scene.CreateObject("Readout");
  readout.AddComponent<RectTransform>();
  tilt.text = &readout.AddComponent<Text>();

  SceneObject& ambient = scene.CreateObject("Ambient");
  AudioSource& ambientSource = ambient.AddComponent<AudioSource>();
  ambientSource.clip = &tone;
  ambientSource.loop = true;
  AudioFade& fade = ambient.AddComponent<AudioFade>();
  fade.randomPlayPosition = true;
  fade.locationBased = true;

  SceneObject& paced = scene.CreateObject("Paced");
  AudioSource& pacedSource = paced.AddComponent<AudioSource>();
  pacedSource.clip = &tone;
  pacedSource.loop = true;
  pacedSource.playOnAwake = true;
  AudioController& controller = paced.AddComponent<AudioController>();
  controller.touchTester = &tester;
  controller.audioSource = &pacedSource;
  controller.adjustPitch = true;
  controller.pitchFactor = 0.01f;

  SceneObject& body = scene.CreateObject("Body");
  SceneObject& deep = scene.CreateObject("Deep");
  AudioSource& deepSource = deep.AddComponent<AudioSource>();
  deepSource.clip = &tone;
  deepSource.loop = true;
  deepSource.playOnAwake = true;
  deep.AddComponent<AudioDepthController>().follow = &body.transform();
  engine.ActivateScene();

  // The finger alternates good and too-fast stretches so every branch keeps running: fades up and
  // down, hints both ways, pitch and readout changing every frame.
  Vec2 finger{540, 960};
  float dir = 1;
  auto frame = [&](int i) {
    const float px = i % 80 < 55 ? 8.f : 40.f;
    if (i % 30 == 0) dir = -dir;
    const Vec2 d{0, dir * px};
    finger = finger + d;
    const Touch t{0, finger, d, i == 0 ? TouchPhase::Began : TouchPhase::Moved};
    Input& in = engine.input();
    in.BeginFrame();
    in.SetTouches({&t, 1});
    in.rotationRate = {0.1f * static_cast<float>(i % 7), -0.37f, 0.05f * static_cast<float>(i % 13)};
    in.userAcceleration = {0.01f * static_cast<float>(i % 11), 0.02f, -0.03f};
    in.acceleration = {0.2f, -1.f + 0.01f * static_cast<float>(i % 5), 0.1f};
    body.transform().localPosition.y = -20.f + static_cast<float>(i % 25);
    engine.Frame(1.f / 60);
  };
  int i = 0;
  for (; i < 360; ++i) frame(i);
  ASSERT_TRUE(ambientSource.isPlaying());
  ASSERT_GT(tester.goodness, 0);

  long allocations = 0;
  {
    Counting c;
    for (int n = 0; n < 240; ++n) frame(i++);
    allocations = c.count();
  }
  EXPECT_EQ(allocations, 0) << "over 240 steady frames";
  EXPECT_FALSE(mixer.lastRendered().empty());
  EXPECT_TRUE(sensor.isTouching());
  EXPECT_FALSE(tilt.text->text().empty());
  RecordProperty("allocations_in_240_frames", static_cast<int>(allocations));
}

}  // namespace
}  // namespace lull
