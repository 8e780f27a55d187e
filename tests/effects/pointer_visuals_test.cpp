// The pointer-following visuals on a 1080 × 1920 screen with the main camera 10 units in front of
// the touch plane: where the touch emitter sits and how fast it emits, the follow, zoom and
// smooth-follow steps, and the gradient tint.
#include <gtest/gtest.h>

#include <memory>

#include "core/touch_tester.h"
#include "effects/blob_renderer.h"
#include "effects/gradient_tint.h"
#include "effects/particle_touch.h"
#include "effects/smooth_follow.h"
#include "effects/touch_follow.h"
#include "effects/touch_zoom.h"
#include "effects_rig.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/scene/inspector.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

using testing::EffectsRig;

// One fixed frame step of 1/60 s. The fractions in the follow tests come from it: at smoothness
// 0.5 a step covers (1/60) / 0.5 = 1/30 of the remaining way.
constexpr float kDt = EffectsRig::kDt;

struct VisualsRig : EffectsRig {
  // Only builds objects; nothing is activated here, so a test can still set component fields
  // before it calls Activate(). The touch plane is z = 0, hence the camera at z = -10.
  VisualsRig() {
    SceneObject& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    camera = &cam.AddComponent<Camera>();
  }
  // One frame with the mouse at `p` (screen pixels), held or not.
  void Mouse(Vec2 p, bool held) {
    // The input has to be complete before Frame() runs the components that read it. The empty
    // touch list leaves the mouse as the frame's only pointer.
    engine.input().BeginFrame();
    engine.input().SetTouches({});
    engine.input().SetMouse(Vec3(p), held);
    engine.Frame(kDt);
  }
  // The point must lie on the touch plane and be seen by the camera at `pixel` of its target.
  void ExpectUnder(Vec3 world, Vec2 pixel, const char* what) const {
    // The pixel alone can't settle the position: every point along one camera ray projects to the
    // same pixel, so the depth is checked separately.
    EXPECT_NEAR(world.z, 0, 1e-4f) << what;
    Vec3 seen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(seen.x, pixel.x, 0.05f) << what;
    EXPECT_NEAR(seen.y, pixel.y, 0.05f) << what;
  }
  // Borrowed from the scene that owns the component; valid only as long as the rig.
  Camera* camera = nullptr;
};

// ---- ParticleTouch ----

struct TouchEmitterRig : VisualsRig {
  TouchEmitterRig() {
    SceneObject& t = scene->CreateObject("Pace Tester");
    tester = &t.AddComponent<TouchTester>();
    tester->SetEnabled(false);  // its verdict is set by the test
    SceneObject& o = scene->CreateObject("Touch Particles");
    emitter = &o.AddComponent<ParticleSystem>();
    // The full rate that the goodness scales: the expected 15 in the cases below is 30 * 0.5.
    emitter->emission.rateOverTime = 30;
    touch = &o.AddComponent<ParticleTouch>();
    touch->particles = emitter;
    touch->touchTester = tester;
  }
  // Sets the three verdicts alike, so "all good" and "none good" are covered but a mixed verdict
  // is not. Call it before the frame that should see it.
  void Judge(bool allGood, float goodness) {
    tester->goodPace = tester->goodMove = tester->goodPause = allGood;
    tester->goodness = goodness;
  }
  TouchTester* tester = nullptr;
  ParticleSystem* emitter = nullptr;
  ParticleTouch* touch = nullptr;
};

TEST(ParticleTouchTest, StartTakesTheEmittersRateAsTheFullRate) {
  TouchEmitterRig rig;
  rig.emitter->emission.rateOverTime = 24;
  // A decoy: 99 must be overwritten by the emitter's 24 at start, or the check on baseEmission
  // fails.
  rig.touch->baseEmission = 99;
  rig.Activate();
  rig.Judge(true, 0.25f);
  rig.Mouse({540, 960}, true);  // start, then the first frame
  EXPECT_EQ(rig.touch->baseEmission, 24);
  // Start and the first update share one frame, so the rate is already scaled from the captured
  // value: 24 * 0.25 = 6.
  EXPECT_FLOAT_EQ(rig.emitter->emission.rateOverTime, 6);
}

TEST(ParticleTouchTest, EmitsWhilePressedAtARateScaledByTheTestersGoodness) {
  struct Case {
    bool pressed, allGood;
    float goodness;
    bool enabled;
    float rate;
  };
  const Case cases[] = {
      {true, false, 0.5f, true, 0},  // not all good: rate 0 even while pressed
      {true, true, 0.5f, true, 15},  // half of the start rate 30
      {true, true, 1, true, 30},
      {false, true, 0.5f, false, 15},  // released: off, the rate still follows the tester
  };
  for (const Case& c : cases) {
    // A fresh rig for each case, because start takes the emitter's current rate as the full one
    // and a scaled rate left by an earlier case would become the new base.
    TouchEmitterRig rig;
    rig.Activate();
    rig.Judge(c.allGood, c.goodness);
    rig.Mouse({540, 960}, c.pressed);
    EXPECT_EQ(rig.emitter->emission.enabled, c.enabled) << c.pressed << c.allGood << c.goodness;
    EXPECT_FLOAT_EQ(rig.emitter->emission.rateOverTime, c.rate) << c.pressed << c.allGood << c.goodness;
  }
}

TEST(ParticleTouchTest, SitsOnTheTouchPlaneUnderThePointer) {
  for (bool intoTexture : {false, true}) {
    TouchEmitterRig rig;
    // A quarter of the screen on both axes, so a pointer at (100, 1700) must be reported as (25,
    // 425) in the texture's pixels.
    RenderTexture target(270, 480);
    if (intoTexture) rig.camera->targetTexture = &target;
    rig.Activate();
    for (Vec2 p : {Vec2{540, 960}, Vec2{100, 1700}, Vec2{1000, 20}}) {
      // Not held: the emitter keeps moving with the pointer even while nothing is pressed.
      rig.Mouse(p, false);
      const Vec3 m = rig.touch->mousePosition();
      const Vec2 inTarget = intoTexture ? Vec2{p.x / 4, p.y / 4} : p;
      EXPECT_FLOAT_EQ(m.x, inTarget.x);
      EXPECT_FLOAT_EQ(m.y, inTarget.y);
      rig.ExpectUnder(rig.touch->transform().position(), inTarget, intoTexture ? "into a texture" : "to the screen");
    }
  }
}

// ---- TouchFollow ----

TEST(TouchFollowTest, CoversDtOverSmoothnessOfTheWayToTheNeutralPoint) {
  VisualsRig rig;
  auto& follow = rig.scene->CreateObject("Follower").AddComponent<TouchFollow>();
  follow.smoothness = 0.5f;
  follow.neutralTarget = {0, 3, 0};
  // Only x is away from the neutral point; y starts on it and so must stay exactly 3.
  follow.transform().localPosition = {30, 3, 0};
  rig.Activate();
  rig.Lift();
  EXPECT_NEAR(follow.transform().position().x, 29, 1e-4f) << "1/30 of 30 units";
  rig.Lift();
  // The second step takes 1/30 of the 29 units that are left, not of the original 30, so the
  // approach slows as it nears: 29 - 0.967 = 28.033.
  EXPECT_NEAR(follow.transform().position().x, 29 - 29.f / 30, 1e-4f);
  EXPECT_EQ(follow.transform().position().y, 3);
}

TEST(TouchFollowTest, FollowsThePointerOnThePlaneOnlyAtAGoodPace) {
  VisualsRig rig;
  auto& follow = rig.scene->CreateObject("Follower").AddComponent<TouchFollow>();
  // Lies off the touch plane (z = 7), so resting at neutral can't be mistaken for being under the
  // finger.
  follow.neutralTarget = {7, 7, 7};
  rig.Activate();
  // Enough frames for the sensor to judge the pace good; the assertion below makes sure of it
  // before the position is trusted.
  rig.Move(EffectsRig::kGoodPace, 20);
  ASSERT_TRUE(rig.sensor->isGood());
  rig.ExpectUnder(follow.transform().position(), rig.finger, "smoothness 0 jumps onto the finger");
  rig.Move(EffectsRig::kFastPace, 2);
  EXPECT_EQ(follow.transform().position(), Vec3(7, 7, 7)) << "too fast: back to neutral";
}

TEST(TouchFollowTest, FollowsAGuideDotOnlyWhenAskedTo) {
  for (bool followInstructions : {false, true}) {
    VisualsRig rig;
    auto& follow = rig.scene->CreateObject("Follower").AddComponent<TouchFollow>();
    follow.followInstructions = followInstructions;
    follow.neutralTarget = {7, 7, 7};
    rig.Activate();
    // The dot at (100, 200) reference units (no canvas: scale 1) is this pixel of the screen.
    const Vec2 dotPixel{100 / (1080 / (1920.f / 1136)) * 1080, 200.f / 1136 * 1920};
    rig.sensor->Follow({100, 200, 0}, true);
    // The finger is up, so the guide dot is the only thing that could draw the follower away from
    // neutral.
    rig.Lift();
    if (followInstructions) rig.ExpectUnder(follow.transform().position(), dotPixel, "on the guide dot");
    else
      EXPECT_EQ(follow.transform().position(), Vec3(7, 7, 7));
  }
}

// ---- TouchZoom ----

TEST(TouchZoomTest, DepthEasesToNearWhilePressedAndToFarOtherwiseKeepingXAndY) {
  VisualsRig rig;
  SceneObject& parent = rig.scene->CreateObject("Rig");
  // A parent away from the origin separates local from world depth: the local -20 is -15 in the
  // world, and the easing must work on the local value.
  parent.transform().localPosition = {5, 5, 5};
  auto& zoom = rig.scene->CreateObject("Zoom", &parent).AddComponent<TouchZoom>();
  zoom.transform().localPosition = {3, 4, -20};
  rig.Activate();
  rig.Mouse({540, 960}, true);
  const Vec3 a = zoom.transform().localPosition;
  // (-2 - -20) * (1/60) / 10 = 0.03, so the depth goes from -20 to -19.97.
  EXPECT_NEAR(a.z, -20 + 18 * kDt / 10, 1e-5f) << "toward near = −2, smoothIn 10";
  rig.Mouse({540, 960}, false);
  const Vec3 b = zoom.transform().localPosition;
  // The step back is only 0.0001, and with smoothIn's 10 it would be 0.00005. The 1e-5 tolerance
  // is tight enough to tell the two apart.
  EXPECT_NEAR(b.z, a.z + (-20 - a.z) * kDt / 5, 1e-5f) << "toward far = −20, smoothOut 5";
  // Held for two frames in three, so both directions run many times before x and y are compared
  // exactly.
  for (int i = 0; i < 30; ++i) rig.Mouse({540, 960}, i % 3 != 0);
  EXPECT_EQ(zoom.transform().localPosition.x, 3);
  EXPECT_EQ(zoom.transform().localPosition.y, 4);
}

// ---- SmoothFollow ----

TEST(SmoothFollowTest, FollowsTheWeightedAxesOfItsTargetPlusOffset) {
  // Each axis moves by weight * (goal - own), and smoothness 0 goes the whole way in one frame.
  // With weights (2, -1, 0.5), x takes weight 1 and reaches 5, y takes 0 and stays at 10, and z
  // goes half way to -7, which is -3.5.
  struct Case {
    Vec3 scaleAxis;
    float smoothness;
    Vec3 expected;
    const char* what;
  };
  // Own position (0, 10, 0); target (4, 0, -8) + offset (1, 1, 1) = (5, 1, -7).
  const Case cases[] = {
      {{1, 0, 1}, 0, {5, 10, -7}, "horizontal follow keeps its height"},
      {{2, -1, 0.5f}, 0, {5, 10, -3.5f}, "weights are clamped to [0, 1]"},
      {{1, 1, 1}, 0.5f, {5.f / 30, 10 - 9.f / 30, -7.f / 30}, "1/30 of the way at smoothness 0.5"},
      {{0, 0, 0}, 0, {0, 10, 0}, "no weight: stays"},
  };
  for (const Case& c : cases) {
    VisualsRig rig;
    SceneObject& target = rig.scene->CreateObject("Target");
    target.transform().localPosition = {4, 0, -8};
    auto& f = rig.scene->CreateObject("Follower").AddComponent<SmoothFollow>();
    f.transform().localPosition = {0, 10, 0};
    f.follow = &target;
    f.offset = {1, 1, 1};
    f.scaleAxis = c.scaleAxis;
    f.smoothness = c.smoothness;
    rig.Activate();
    rig.Lift();
    const Vec3 p = f.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.what;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.what;
  }
}

TEST(SmoothFollowTest, WithoutATargetNothingMoves) {
  VisualsRig rig;
  auto& f = rig.scene->CreateObject("Follower").AddComponent<SmoothFollow>();
  f.transform().localPosition = {1, 2, 3};
  // Full weights on purpose: with zero weights the object would stay put even with a target, and
  // the test would prove nothing.
  f.scaleAxis = {1, 1, 1};
  rig.Activate();
  rig.Lift();
  EXPECT_EQ(f.transform().position(), Vec3(1, 2, 3));
}

// ---- GradientTint ----

TEST(GradientTintTest, TintsTextAndImageWithTheDarkenedMiddleColourAlwaysOpaque) {
  VisualsRig rig;
  auto& blob = rig.scene->CreateObject("Blob").AddComponent<BlobRenderer>();
  blob.randomizeGradient = false;
  blob.gradientSpread = 0.5f;
  // Translucent everywhere, so an alpha copied through would show.
  blob.gradient = Gradient({{{0.2f, 0.4f, 1, 1}, 0}, {{1, 0.4f, 0.2f, 1}, 1}}, {{0.2f, 0}, {0.2f, 1}});
  SceneObject& label = rig.scene->CreateObject("Label");
  label.AddComponent<RectTransform>();
  auto& text = label.AddComponent<Text>();
  auto& textTint = label.AddComponent<GradientTint>();
  SceneObject& panel = rig.scene->CreateObject("Panel");
  panel.AddComponent<RectTransform>();
  auto& image = panel.AddComponent<Image>();
  panel.AddComponent<GradientTint>();
  rig.Activate();
  // The test assigns neither field: the tint finds the graphic on its own object, and the kind
  // that is absent stays null.
  EXPECT_EQ(textTint.text, &text);
  EXPECT_EQ(textTint.image, nullptr);
  blob.gradIndex = 0.5f;
  rig.Lift();
  // The read point is gradIndex plus half the spread: 0.5 + 0.5 / 2 = 0.75.
  const Color mid = blob.gradientColor();  // read at 0.75
  // Pins the colour to a known value, 0.2 + 0.8 * 0.75 = 0.8, since the checks below compare the
  // tint only with whatever the blob returns. The tinted red is then 0.3 * 0.8 = 0.24.
  EXPECT_NEAR(mid.r, 0.8f, 1e-3f);
  for (const Graphic* g : {static_cast<const Graphic*>(&text), static_cast<const Graphic*>(&image)}) {
    EXPECT_NEAR(g->color().r, 0.3f * mid.r, 1e-6f);
    EXPECT_NEAR(g->color().g, 0.3f * mid.g, 1e-6f);
    EXPECT_NEAR(g->color().b, 0.3f * mid.b, 1e-6f);
    EXPECT_EQ(g->color().a, 1);
  }
}

// ---- inspection ----

TEST(PointerVisualsTest, InspectListsTheDocumentedFields) {
  TouchEmitterRig rig;
  SceneObject& o = rig.scene->CreateObject("Others");
  // The order must match the rows of names below, and index 2 must stay the TouchZoom because the
  // write at the end casts it to that type.
  Component* components[] = {rig.touch, &o.AddComponent<TouchFollow>(), &o.AddComponent<TouchZoom>(),
                             &o.AddComponent<SmoothFollow>(), &o.AddComponent<GradientTint>()};
  const std::vector<std::vector<const char*>> names = {
      {"touchTester", "particles", "baseEmission", "mousePosition", "mouseRay"},
      {"smoothness", "neutralTarget", "followInstructions"},
      {"near", "far", "smoothIn", "smoothOut"},
      {"offset", "scaleAxis", "follow", "smoothness"},
      {"text", "image"},
  };
  rig.Activate();
  for (size_t i = 0; i < names.size(); ++i) {
    // A new reader for each component: "smoothness" belongs to two of them, and a shared output
    // would let one hide that the other lacks it.
    Inspector r = Inspector::Reader(rig.scene);
    components[i]->Inspect(r);
    // Checks presence only; a field that is not in the list does not fail the test.
    for (const char* n : names[i]) EXPECT_TRUE(r.out().contains(n)) << components[i]->ClassName() << "." << n;
  }
  // A writer changes the field of the given name during the same Inspect() call that otherwise
  // lists it. The value -30 differs from the -20 that far starts with, so an ignored write shows.
  Inspector w = Inspector::Writer(rig.scene, "far", -30);
  components[2]->Inspect(w);
  EXPECT_EQ(static_cast<TouchZoom*>(components[2])->far, -30);
}

}  // namespace
}  // namespace lull
