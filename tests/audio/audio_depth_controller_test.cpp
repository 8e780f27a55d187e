// AudioDepthController through real frames: the source's volume and the rendered level follow the
// world height of the followed object.
#include <gtest/gtest.h>

#include "audio/audio_depth_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/inspector.h"
#include "tests/testing/sound_capture.h"

namespace lull {
namespace {

using testing::SoundCapture;
using testing::Tone480;
using testing::ToneRms;

// Plays a looping tone whose volume is driven by the height of a body under an offset parent, so a
// test can place the body, run frames and compare the source's volume with the sound captured from
// the mixer.
struct Rig {
  Rig() : capture(engine) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    // The followed body hangs below a moving parent: its world height is what counts.
    SceneObject& water = scene.CreateObject("Water");
    body = &scene.CreateObject("Body", &water);
    water.transform().localPosition = {0, -10, 0};
    SceneObject& sound = scene.CreateObject("Sound");
    source = &sound.AddComponent<AudioSource>();
    source->clip = &Tone480();
    source->loop = true;
    source->playOnAwake = true;
    depth = &sound.AddComponent<AudioDepthController>();
    depth->follow = &body->transform();
    engine.ActivateScene();
  }
  // Cancels the parent's offset of -10: a world height of -20 needs a local y of -10. This holds
  // only while the parent stays where the constructor put it.
  void SetHeight(float worldY) { body->transform().localPosition.y = worldY + 10; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60);
  }

  // Must stay declared before the capture, which is constructed from it, since members are
  // initialised in declaration order.
  Engine engine;
  SoundCapture capture;
  SceneObject* body = nullptr;
  AudioSource* source = nullptr;
  AudioDepthController* depth = nullptr;
};

TEST(AudioDepthController, LouderTheDeeperTheObjectSinks) {
  struct Case {
    float height, volume;
  };
  // With the band from -20 to -1 the volume is (-1 - height) / 19, held between 0 and 1. At -15.25
  // that is 14.25 / 19 = 0.75, and at -35 it stays at 1.
  for (Case c : {Case{-10.5f, 0.5f}, Case{-20, 1}, Case{-35, 1}, Case{-1, 0}, Case{4, 0}, Case{-15.25f, 0.75f},
                 Case{-5.75f, 0.25f}}) {
    SCOPED_TRACE(c.height);
    Rig rig;
    rig.SetHeight(c.height);
    rig.Run(5);
    EXPECT_NEAR(rig.source->volume, c.volume, 1e-5f);
    // Dividing by the tone's own RMS makes full volume read as 1, so the level compares directly
    // with the volume.
    EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()) / ToneRms(), c.volume, 0.002) << "rendered";
  }
}

TEST(AudioDepthController, FollowsTheObjectAsItMoves) {
  Rig rig;
  rig.SetHeight(-1);
  rig.Run(3);
  EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()), 0, 1e-4);
  // The mixer glides to a new volume within the frame that sets it; the next frame is steady.
  rig.SetHeight(-10.5f);
  rig.Run(2);
  EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()) / ToneRms(), 0.5, 0.002);
  rig.SetHeight(-30);
  rig.Run(2);
  EXPECT_NEAR(rig.capture.Rms(rig.capture.lastFrame()) / ToneRms(), 1, 0.002);
}

TEST(AudioDepthController, AnEmptyBandSwitchesAtItsHeightWithoutDividingByZero) {
  struct Case {
    float height, volume;
  };
  // Volume takes the height as an argument, so this part needs neither a scene nor a followed
  // object. The edge itself counts as deep: -5 gives 1, while -4.99 gives 0.
  AudioDepthController d;
  d.minY = d.maxY = -5;
  for (Case c : {Case{-5, 1}, Case{-5.01f, 1}, Case{-100, 1}, Case{-4.99f, 0}, Case{3, 0}})
    EXPECT_EQ(d.Volume(c.height), c.volume) << "at " << c.height;

  // The same switch through real frames, where the height comes from the body's world position.
  Rig rig;
  rig.depth->minY = rig.depth->maxY = -5;
  rig.SetHeight(-4);
  rig.Run(2);
  EXPECT_EQ(rig.source->volume, 0);
  rig.SetHeight(-5);
  rig.Run(2);
  EXPECT_EQ(rig.source->volume, 1);
}

TEST(AudioDepthController, InspectorShowsAndSetsTheFollowedObjectByPath) {
  Rig rig;
  // A root object, so its path is just its name, while the body's path includes its parent.
  SceneObject& other = rig.engine.scene()->CreateObject("Anchor");
  Inspector reader = Inspector::Reader(rig.engine.scene());
  rig.depth->Inspect(reader);
  EXPECT_EQ(reader.out().at("follow"), "Water/Body");
  EXPECT_EQ(reader.out().at("minY"), -20);
  EXPECT_EQ(reader.out().at("maxY"), -1);

  // The same Inspect call now assigns the one named field, turning the path back into a transform.
  Inspector writer = Inspector::Writer(rig.engine.scene(), "follow", "Anchor");
  rig.depth->Inspect(writer);
  EXPECT_EQ(writer.error(), "");
  EXPECT_EQ(rig.depth->follow, &other.transform());
}

}  // namespace
}  // namespace lull
