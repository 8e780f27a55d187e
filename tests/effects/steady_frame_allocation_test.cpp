// A running frame of the visual effects allocates nothing: the progress emission and the gravity
// over 2,000 live particles, the blob renderer pushing its parameters, the pointer-following
// visuals and the tint, all through real frames. Allocations are counted by the shared test
// counter (a replacement of the global allocation functions that counts only while a scope is
// open); under AddressSanitizer it is unavailable and the tests skip.
#include <gtest/gtest.h>

#include "core/touch_tester.h"
#include "effects/blob_renderer.h"
#include "effects/gradient_tint.h"
#include "effects/particle_emission.h"
#include "effects/particle_gravity.h"
#include "effects/particle_touch.h"
#include "effects/smooth_follow.h"
#include "effects/touch_follow.h"
#include "effects/touch_zoom.h"
#include "effects_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/shader_library.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/testing/allocation_counter.h"

namespace lull {
namespace {

using testing::AllocationScope;
using testing::EffectsRig;

// The progress emitter with gravity at 2,000 live particles, and everything else of the effects.
struct SteadyRig : EffectsRig {
  SteadyRig() {
    SceneObject& field = scene->CreateObject("Progress");
    emitter = &field.AddComponent<ParticleSystem>();
    emitter->main.maxParticles = 2000;
    emitter->main.startLifetime = 1000;
    emitter->main.simulationSpace = ParticleSimulationSpace::World;
    emission = &field.AddComponent<ParticleEmission>();
    gravity = &field.AddComponent<ParticleGravity>();

    SceneObject& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    cam.AddComponent<TouchZoom>();
    blob = &cam.AddComponent<BlobRenderer>();
    blob->shader = engine.System<ShaderLibrary>().Find("blob");
    blob->gradientSpeed = 0.1f;
    blob->gradientSpread = 0.4f;
    SceneObject& view = scene->CreateObject("Blob View");
    view.AddComponent<RectTransform>();
    blob->targetImage = &view.AddComponent<RawImage>();

    auto& tester = scene->CreateObject("Pace Tester").AddComponent<TouchTester>();
    SceneObject& touchObj = scene->CreateObject("Touch Particles");
    auto& touch = touchObj.AddComponent<ParticleTouch>();
    touch.particles = &touchObj.AddComponent<ParticleSystem>();
    touch.touchTester = &tester;
    scene->CreateObject("Follower").AddComponent<TouchFollow>().smoothness = 0.5f;
    auto& smooth = scene->CreateObject("Smooth").AddComponent<SmoothFollow>();
    smooth.follow = &touchObj;
    smooth.scaleAxis = {1, 0, 1};
    SceneObject& label = scene->CreateObject("Label");
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>();
    label.AddComponent<GradientTint>();
    Activate();
    emitter->Emit(2000);
  }
  ParticleSystem* emitter = nullptr;
  ParticleEmission* emission = nullptr;
  ParticleGravity* gravity = nullptr;
  BlobRenderer* blob = nullptr;
};

TEST(EffectsSteadyFrameTest, RunningFramesAllocateNothing) {
  if (!AllocationScope::available()) GTEST_SKIP() << "allocations are not counted in this build";
  SteadyRig rig;
  // Warm up: the speed window fills and every lazily made resource exists.
  rig.Move(EffectsRig::kGoodPace, 40);
  ASSERT_EQ(rig.emitter->particleCount(), 2000);
  ASSERT_TRUE(rig.sensor->isGood());

  struct Phase {
    const char* what;
    float pace;  // 0: lifted
    int frames;
    bool counted;
  };
  const Phase phases[] = {
      {"good pace: growing, pulling", EffectsRig::kGoodPace, 60, true},
      {"too fast: emission off, pushing", EffectsRig::kFastPace, 30, true},
      {"lifted within the lift timeout: still touching", 0, 50, true},
      // Not counted: when the timeout passes, the sensor reports the lifted finger to analytics.
      {"the lift is reported", 0, 20, false},
      {"lifted: shrinking, gradient cycling", 0, 90, true},
  };
  for (const Phase& p : phases) {
    if (!p.counted) {
      rig.Lift(p.frames);
      continue;
    }
    AllocationScope c;
    if (p.pace > 0) rig.Move(p.pace, p.frames);
    else
      rig.Lift(p.frames);
    EXPECT_EQ(c.count(), 0) << p.what;
  }
  EXPECT_FALSE(rig.sensor->isTouching());
  EXPECT_EQ(rig.emitter->particleCount(), 2000) << "no particle lost on the way";
}

TEST(EffectsSteadyFrameTest, EmissionAndGravityHooksAllocateNothing) {
  if (!AllocationScope::available()) GTEST_SKIP() << "allocations are not counted in this build";
  SteadyRig rig;
  rig.Move(EffectsRig::kGoodPace, 40);
  AllocationScope c;
  for (int i = 0; i < 100; ++i) {
    rig.emission->OnFrame();
    rig.gravity->OnLateFrame();
  }
  EXPECT_EQ(c.count(), 0);
}

}  // namespace
}  // namespace lull
