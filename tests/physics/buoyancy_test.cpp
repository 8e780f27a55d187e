// The floating body and its touch ropes, driven through real frames on a real physics world with
// scripted touches: surface rule, rope bookkeeping per finger, stress and snap feedback, emitter and
// body sound, touch-boost pushes and slips, the depth limit, rope stress rates, anchors, the break log
// line, and a bit-identical replay.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "physics/buoyancy.h"
#include "physics/touch_drag.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {
namespace {

// Runs just before the physics world's step, after every component's OnPhysicsStep (facilities run in
// creation order, and this one is made first).
struct StepProbe : EngineSystem {
  explicit StepProbe(Engine&) {}
  std::function<void()> beforeWorldStep;
  void OnPhysicsWorldStep(float) override {
    if (beforeWorldStep) beforeWorldStep();
  }
};

Touch Finger(int id, Vec2 at, Vec2 delta = {}, TouchPhase phase = TouchPhase::Moved) {
  Touch t;
  t.fingerId = id;
  t.position = at;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

class BuoyancyTest : public ::testing::Test {
 protected:
  // With this step no fixed step ever comes due: every rope update is a frame-hook update.
  static constexpr float kNoPhysics = 1e6f;

  void SetUp() override {
    engine.log().echoToStderr = false;
    engine.System<StepProbe>();
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine.time().fixedDeltaTime = 0.02f;
    scene = &engine.CreateEmptyScene();

    SceneObject& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    camera = &cam.AddComponent<Camera>();

    body = &scene->CreateObject("Body");
    body->transform().localPosition = {0, -2, 0};
    rb = &body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 0;
    rb->angularDrag = 0.05f;
    body->AddComponent<SphereCollider>().radius = 1;
    bodySound = &body->AddComponent<AudioSource>();
    bodySound->volume = 0;
    emitter = &scene->CreateObject("Bubbles", body).AddComponent<ParticleSystem>();
    emitter->emission.rateOverTime = 7;
    buoyancy = &body->AddComponent<Buoyancy>();

    stressAudio = &scene->CreateObject("Stress").AddComponent<AudioSource>();
    snapAudio = &scene->CreateObject("Snap").AddComponent<AudioSource>();
    snapAudio->clip = &snapClip;
    stressAudio->volume = 0;
    buoyancy->ropeStressAudio = stressAudio;
    buoyancy->ropeSnapAudio = snapAudio;
  }

  void Frame(std::initializer_list<Touch> touches, float dt = 0.02f) {
    engine.input().BeginFrame();
    std::vector<Touch> list(touches);
    engine.input().SetTouches(list);
    engine.Frame(dt);
  }
  Vec2 Centre() {
    return {static_cast<float>(engine.device().screenWidth) / 2, static_cast<float>(engine.device().screenHeight) / 2};
  }
  // A per-frame finger movement giving rope samples of `percent` of the screen height.
  float Pixels(float percent) { return percent / 100.f * static_cast<float>(engine.device().screenHeight); }
  // A finger that begins, then moves by `delta` pixels each frame, for `frames` frames in all.
  void Hold(int id, int frames, Vec2 delta = {}) {
    Frame({Finger(id, Centre(), {}, TouchPhase::Began)});
    for (int i = 1; i < frames; ++i)
      Frame({Finger(id, Centre(), delta, delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved)});
  }
  int snapsPlayed() { return engine.FindSystem<AudioMixer>()->activeOneShotCount(); }

  Engine engine;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  SceneObject* body = nullptr;
  Rigidbody* rb = nullptr;
  AudioSource* bodySound = nullptr;
  ParticleSystem* emitter = nullptr;
  Buoyancy* buoyancy = nullptr;
  AudioSource* stressAudio = nullptr;
  AudioSource* snapAudio = nullptr;
  // Long enough to be still sounding at the end of any test here.
  AudioClip snapClip{8000, 1, std::vector<float>(8000 * 60, 0.1f), "snap"};
};

TEST_F(BuoyancyTest, StartRecordsDragFindsPartsAndSwitchesEmissionOff) {
  rb->drag = 0.25f;
  rb->angularDrag = 0.5f;
  engine.ActivateScene();
  Frame({});
  EXPECT_EQ(buoyancy->rb(), rb);
  EXPECT_FLOAT_EQ(buoyancy->origDrag(), 0.25f);
  EXPECT_FLOAT_EQ(buoyancy->origAngularDrag(), 0.5f);
  EXPECT_EQ(buoyancy->bForce(), buoyancy->buoyancyForce);
  // Submerged (y = −2): full submerged drag.
  EXPECT_FLOAT_EQ(rb->drag, buoyancy->drag);
  EXPECT_FLOAT_EQ(rb->angularDrag, buoyancy->angularDrag);
}

TEST_F(BuoyancyTest, AboveTheSurfaceNoBuoyancyStartingDragAndFrozenRopes) {
  rb->drag = 0.25f;
  engine.ActivateScene();
  Frame({Finger(0, Centre(), {}, TouchPhase::Began)});
  ASSERT_EQ(buoyancy->ropes().size(), 1u);
  const TouchDrag* rope = buoyancy->ropes()[0].get();
  Frame({Finger(0, Centre(), {0, -Pixels(1)})});

  // Lift the body above the surface and let go of the finger: the rope is neither updated nor removed.
  rb->SetPosition({0, 0.5f, 0});
  rb->SetVelocity({});
  size_t samples = rope->speedHistory.history.size();
  Vec3 force = buoyancy->bForce();
  for (int i = 0; i < 10; ++i) Frame({});
  ASSERT_EQ(buoyancy->ropes().size(), 1u);
  EXPECT_EQ(rope->speedHistory.history.size(), samples);
  EXPECT_NE(rope->endObject, nullptr);
  EXPECT_NE(scene->Find("touch0"), nullptr);
  // Only the rope's pull could move it; no buoyancy acts up here.
  EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
  EXPECT_FLOAT_EQ(rb->drag, 0.25f);
  EXPECT_FLOAT_EQ(rb->angularDrag, 0.05f);
  // The rope-mode easing runs anyway, toward the rope force while the rope exists.
  EXPECT_GT(buoyancy->bForce().y, force.y);

  // Sinking again: the next update ends the rope whose finger is gone.
  rb->SetPosition({0, -2, 0});
  Frame({});
  EXPECT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(scene->Find("touch0"), nullptr);
}

TEST_F(BuoyancyTest, OneRopePerFingerAndALiftedFingerEndsItsRope) {
  buoyancy->centerAnchor = true;
  engine.ActivateScene();
  Frame({Finger(0, Centre(), {}, TouchPhase::Began), Finger(3, Centre() + Vec2{100, 0}, {}, TouchPhase::Began)});
  ASSERT_EQ(buoyancy->ropes().size(), 2u);
  // This frame had a fixed step, so the physics step made both ropes: no centre anchor there.
  EXPECT_NEAR(buoyancy->ropes()[0]->targetOffset.magnitude(), 0.5f, 1e-6f);
  EXPECT_EQ(buoyancy->ropes()[0]->touchID, 0);
  EXPECT_EQ(buoyancy->ropes()[1]->touchID, 3);
  EXPECT_EQ(buoyancy->ropes()[1]->endObject->name(), "touch3");
  // A repeated began for a finger that has a rope adds nothing, in either hook.
  Frame({Finger(0, Centre(), {}, TouchPhase::Began), Finger(3, Centre() + Vec2{100, 0}, {}, TouchPhase::Began)});
  EXPECT_EQ(buoyancy->ropes().size(), 2u);
  // The free ends are live kinematic bodies from the next frame on.
  EXPECT_TRUE(buoyancy->ropes()[0]->endBody->isInWorld());
  EXPECT_TRUE(buoyancy->ropes()[0]->endBody->isKinematic);

  Frame({Finger(0, Centre(), {}, TouchPhase::Ended), Finger(3, Centre() + Vec2{100, 0})});
  ASSERT_EQ(buoyancy->ropes().size(), 1u);
  EXPECT_EQ(buoyancy->ropes()[0]->touchID, 3);
  EXPECT_EQ(scene->Find("touch0"), nullptr);
  EXPECT_NE(scene->Find("touch3"), nullptr);
  Frame({});
  EXPECT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(scene->Find("touch3"), nullptr);
}

TEST_F(BuoyancyTest, ARopeNeedsAHitOnTheBodyWhenCheckHitIsOn) {
  buoyancy->checkHit = true;
  engine.time().fixedDeltaTime = kNoPhysics;  // ropes made by the frame hook only
  engine.ActivateScene();
  Vec3 onBody = camera->WorldToScreenPoint(rb->position());
  Frame({Finger(0, {10, 10}, {}, TouchPhase::Began), Finger(1, onBody.xy(), {}, TouchPhase::Began)});
  ASSERT_EQ(buoyancy->ropes().size(), 1u);
  EXPECT_EQ(buoyancy->ropes()[0]->touchID, 1);
  // The missed finger never gets a rope later: only began touches make ropes.
  Frame({Finger(0, onBody.xy()), Finger(1, onBody.xy())});
  EXPECT_EQ(buoyancy->ropes().size(), 1u);
}

TEST_F(BuoyancyTest, StressSoundFollowsTheLargestStress) {
  engine.time().fixedDeltaTime = kNoPhysics;
  engine.ActivateScene();
  stressAudio->volume = 0.7f;
  Frame({});
  EXPECT_EQ(stressAudio->volume, 0.f) << "no ropes: no stress";
  Frame({Finger(0, Centre(), {}, TouchPhase::Began), Finger(1, Centre(), {}, TouchPhase::Began)});
  EXPECT_EQ(stressAudio->volume, 0.f) << "no stress while the windows fill";
  // Finger 0 holds still (stress rises), finger 1 pulls down within the band (no stress).
  for (int i = 0; i < 30; ++i)
    Frame({Finger(0, Centre(), {}, TouchPhase::Stationary), Finger(1, Centre(), {0, -Pixels(1)})});
  ASSERT_EQ(buoyancy->ropes().size(), 2u);
  float still = buoyancy->ropes()[0]->stress, pulling = buoyancy->ropes()[1]->stress;
  EXPECT_GT(still, 0.f);
  EXPECT_EQ(pulling, 0.f);
  EXPECT_EQ(stressAudio->volume, still);
  // Lifting both fingers ends the ropes in that update; their last stress still counts this once.
  Frame({});
  EXPECT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(stressAudio->volume, still);
  Frame({});
  EXPECT_EQ(stressAudio->volume, 0.f);
}

TEST_F(BuoyancyTest, SnapSoundAndVibrationOnlyForABreakInTheFrameHook) {
  engine.time().fixedDeltaTime = kNoPhysics;
  engine.ActivateScene();
  Hold(0, 20);
  ASSERT_EQ(buoyancy->ropes().size(), 1u);
  int frames = 0;
  while (!buoyancy->ropes().empty() && frames < 200) {
    Frame({Finger(0, Centre(), {}, TouchPhase::Stationary)});
    ++frames;
  }
  ASSERT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(stressAudio->volume, 1.f);
  EXPECT_EQ(snapsPlayed(), 1);
  EXPECT_TRUE(snapAudio->isPlaying());
  EXPECT_EQ(engine.deviceServices().vibrations, 1);
  EXPECT_EQ(engine.log().Count("Broken : 0"), 1);

  // Finger 1: bring the stress just below 1 in frame hooks, then let a physics step break it.
  Hold(1, 20);
  while (buoyancy->ropes().at(0)->stress < 0.97f) Frame({Finger(1, Centre(), {}, TouchPhase::Stationary)});
  float before = buoyancy->ropes().at(0)->stress;
  ASSERT_LT(before, 1.f);
  // One fixed step of 0.06 s raises the stress of a still finger by 0.03: enough to break.
  engine.time().fixedDeltaTime = 0.06f;
  Frame({Finger(1, Centre(), {}, TouchPhase::Stationary)}, 0.06f);
  EXPECT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(engine.log().Count("Broken : 0"), 2);
  EXPECT_EQ(snapsPlayed(), 1) << "no snap for a break in a physics step";
  EXPECT_EQ(engine.deviceServices().vibrations, 1);
}

TEST_F(BuoyancyTest, RisingBodySwitchesTheEmitterOnAndFadesTheBodySoundIn) {
  rb->mass = 1e6f;  // the buoyancy force barely changes the velocity
  buoyancy->drag = 0;
  body->transform().localPosition = {0, -10, 0};  // deep enough to stay under while rising
  engine.ActivateScene();
  Frame({});
  EXPECT_FALSE(emitter->emission.enabled);
  rb->SetVelocity({0, 2.5f, 0});
  Frame({});
  EXPECT_TRUE(emitter->emission.enabled);
  EXPECT_NEAR(emitter->emission.rateOverTime, 15, 1e-3f);
  EXPECT_FLOAT_EQ(bodySound->volume, 0.02f);  // toward 0.5 by at most one fixed step
  for (int i = 0; i < 40; ++i) Frame({});
  EXPECT_NEAR(bodySound->volume, 0.5f, 1e-4f);
  // Sinking with no stress: emission off and the sound fades back out.
  rb->SetVelocity({0, -1, 0});
  Frame({});
  EXPECT_FALSE(emitter->emission.enabled);
  EXPECT_EQ(emitter->emission.rateOverTime, 0.f);
  EXPECT_NEAR(bodySound->volume, 0.48f, 1e-4f);
}

TEST_F(BuoyancyTest, TouchBoostPushFadesWithoutTouchesAndASlipClearsTheWindow) {
  buoyancy->useRopes = false;
  buoyancy->buoyancyForce = {0, 0, 0};
  buoyancy->drag = 0;
  buoyancy->angularDrag = 0;
  engine.ActivateScene();
  float h = static_cast<float>(engine.device().screenHeight);
  // Upward strokes of a tenth of the screen height per frame push the body up.
  for (int i = 0; i < 5; ++i) Frame({Finger(0, Centre(), {0, h * 0.1f})});
  EXPECT_NEAR(buoyancy->history().average, 0.1f, 1e-6f);
  EXPECT_GT(rb->velocity().y, 0.f);
  // No touches: zeros fill the window and the push fades to nothing.
  for (int i = 0; i < 25; ++i) Frame({});
  EXPECT_EQ(buoyancy->history().average, 0.f);
  float v = rb->velocity().y;
  Frame({});
  EXPECT_EQ(rb->velocity().y, v);

  // A fast downward swipe is a slip: particles burst, no push, the window starts afresh.
  Frame({Finger(0, Centre(), {0, -h * 1.5f})});
  EXPECT_TRUE(emitter->emission.enabled);
  EXPECT_EQ(emitter->emission.rateOverTime, 30.f);
  EXPECT_TRUE(buoyancy->history().history.empty());
  EXPECT_EQ(rb->velocity().y, v);
  Frame({Finger(0, Centre(), {0, h * 0.2f})});
  EXPECT_EQ(buoyancy->history().history.size(), 1u);
  EXPECT_NEAR(buoyancy->history().average, 0.2f, 1e-6f);
  EXPECT_GT(rb->velocity().y, v);
}

TEST_F(BuoyancyTest, BodyBelowMaxDepthIsPutBackExactlyInTheNextStep) {
  body->transform().localPosition = {1, -40, 2};
  rb->SetVelocity({0, -5, 0});
  std::vector<Vec3> atWorldStep;
  engine.System<StepProbe>().beforeWorldStep = [&] { atWorldStep.push_back(rb->position()); };
  engine.ActivateScene();
  Frame({});
  ASSERT_EQ(atWorldStep.size(), 1u);
  EXPECT_EQ(atWorldStep[0], (Vec3{1, -30, 2}));
  // The velocity was not touched: the step carries the body on below the limit again.
  EXPECT_LT(rb->velocity().y, -4.f);
  EXPECT_LT(rb->position().y, -30.f);
  Frame({});
  EXPECT_EQ(atWorldStep[1], (Vec3{1, -30, 2}));
}

TEST_F(BuoyancyTest, AStillOrRisingFingerBreaksItsRopeOnceTheWindowIsFull) {
  engine.time().fixedDeltaTime = kNoPhysics;
  engine.ActivateScene();
  struct Case {
    const char* what;
    float percent;
  };
  const Case cases[] = {{"still", 0}, {"moving up", 1}};
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 delta{0, Pixels(c.percent)};
    Hold(id, TouchDrag::kHistoryLength - 1, delta);
    ASSERT_EQ(buoyancy->ropes().size(), 1u);
    EXPECT_EQ(buoyancy->ropes()[0]->stress, 0.f) << "19 samples: still filling";
    Frame({Finger(id, Centre(), delta)});
    EXPECT_GT(buoyancy->ropes()[0]->stress, 0.f) << "20 samples: full";
    int frames = 0;
    while (!buoyancy->ropes().empty() && frames++ < 200) Frame({Finger(id, Centre(), delta)});
    EXPECT_TRUE(buoyancy->ropes().empty());
    // 1 ÷ (0.02 s × 0.5 per second) = 100 updates from the first stressed one.
    EXPECT_NEAR(frames, 99, 1);
    ++id;
  }
}

TEST_F(BuoyancyTest, PullingBeyondTwiceMaxSpeedStressesTwiceAsFast) {
  engine.time().fixedDeltaTime = kNoPhysics;
  buoyancy->maxRopeSpeed = 2;
  engine.ActivateScene();
  // v = 3 (between maxSpeed and twice it) and v = 6 (beyond twice it); fingers move down.
  Vec2 fast{0, -Pixels(3)}, faster{0, -Pixels(6)};
  Frame({Finger(0, Centre(), {}, TouchPhase::Began), Finger(1, Centre(), {}, TouchPhase::Began)});
  for (int i = 0; i < 19; ++i) Frame({Finger(0, Centre(), fast), Finger(1, Centre(), faster)});
  for (int i = 0; i < 10; ++i) Frame({Finger(0, Centre(), fast), Finger(1, Centre(), faster)});
  ASSERT_EQ(buoyancy->ropes().size(), 2u);
  float a = buoyancy->ropes()[0]->stress, b = buoyancy->ropes()[1]->stress;
  EXPECT_GT(a, 0.f);
  EXPECT_NEAR(b, 2 * a, 1e-5f);
}

TEST_F(BuoyancyTest, RopeLineRunsFromTheFreeEndToTheAnchor) {
  engine.time().fixedDeltaTime = kNoPhysics;
  buoyancy->centerAnchor = true;
  engine.ActivateScene();
  Vec2 at = Centre() + Vec2{120, -300};
  Frame({Finger(0, at, {}, TouchPhase::Began)});
  const TouchDrag& rope = *buoyancy->ropes().at(0);
  EXPECT_EQ(rope.targetOffset, (Vec3{0, 0, 0}));
  ASSERT_NE(rope.line, nullptr);
  EXPECT_EQ(rope.line->positionCount(), 2);
  EXPECT_EQ(rope.line->GetPosition(1), rb->position());
  EXPECT_EQ(rope.line->GetPosition(0), rope.endObject->transform().position());
  EXPECT_FLOAT_EQ(rope.line->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(rope.line->endWidth, 0.1f);
  // The free end sits where the finger's ray meets z = 0, and projects back onto the finger.
  Vec3 p = rope.endObject->transform().position();
  EXPECT_NEAR(p.z, 0, 1e-5f);
  Vec3 back = camera->WorldToScreenPoint(p);
  EXPECT_NEAR(back.x, at.x, 0.01f);
  EXPECT_NEAR(back.y, at.y, 0.01f);

  // Without the centre flag the anchor lies half a unit from the centre, toward the finger.
  buoyancy->centerAnchor = false;
  Frame({Finger(0, at), Finger(1, at, {}, TouchPhase::Began)});
  const TouchDrag& side = *buoyancy->ropes().at(1);
  EXPECT_NEAR(side.targetOffset.magnitude(), 0.5f, 1e-6f);
  Vec3 towardFinger = (p + Vec3{0, 0, -1} - rb->position()).normalized();
  EXPECT_NEAR((side.targetOffset.normalized() - towardFinger).magnitude(), 0, 1e-5f);
  EXPECT_EQ(side.line->GetPosition(1), rb->transform().TransformPoint(side.targetOffset));
}

TEST_F(BuoyancyTest, BreakLogCarriesTheAbsoluteWindowAverage) {
  engine.time().fixedDeltaTime = kNoPhysics;
  engine.ActivateScene();
  float dy = 48;  // up: 48 ÷ 1920 × 100 = a sample of 2.5, window average −2.5 ... negated pull
  ASSERT_EQ(engine.device().screenHeight, 1920);
  ASSERT_EQ(dy / 1920.f * 100.f, 2.5f);
  Hold(0, 200, {0, dy});
  EXPECT_TRUE(buoyancy->ropes().empty());
  EXPECT_EQ(engine.log().Count("Broken : 2.5"), 1);
}

TEST_F(BuoyancyTest, SpringTightensOverItsTimeAndPullsTheBodyTowardAMovingFinger) {
  engine.time().fixedDeltaTime = kNoPhysics;
  buoyancy->ropeSpringTightenTime = 0.5f;
  engine.ActivateScene();
  Hold(0, TouchDrag::kHistoryLength, {0, -Pixels(1)});
  const TouchDrag& rope = *buoyancy->ropes().at(0);
  // The 20th sample filled the window: one step of dt × spring ÷ tighten time.
  EXPECT_FLOAT_EQ(rope.jointSpring, 0.02f * 100 / 0.5f);
  for (int i = 0; i < 30; ++i) Frame({Finger(0, Centre(), {0, -Pixels(1)})});
  EXPECT_EQ(rope.jointSpring, 100.f);
  EXPECT_EQ(rope.stress, 0.f);

  // With slack checking on, a finger far from the body slackens the rope: spring down, stress up.
  buoyancy->checkRadius = true;
  Frame({Finger(0, Centre(), {0, -Pixels(1)})});
  EXPECT_FLOAT_EQ(rope.jointSpring, 100 - 0.02f * 100);
  EXPECT_FLOAT_EQ(rope.stress, 0.02f);
}

TEST_F(BuoyancyTest, InspectListsTheDocumentedFields) {
  engine.ActivateScene();
  Frame({});
  Inspector reader = Inspector::Reader(scene);
  buoyancy->Inspect(reader);
  for (const char* name : {"useRopes",
                           "checkHit",
                           "checkRadius",
                           "centerAnchor",
                           "ropeSpring",
                           "ropeSpringTightenTime",
                           "minRopeSpeed",
                           "maxRopeSpeed",
                           "surface",
                           "slipVelocity",
                           "buoyancyForceRope",
                           "buoyancyForce",
                           "touchSensitivity",
                           "touchBoost",
                           "drag",
                           "angularDrag",
                           "maxDepth",
                           "ropeStressAudio",
                           "ropeSnapAudio",
                           "origDrag",
                           "origAngularDrag",
                           "rb",
                           "bForce",
                           "ropes"})
    EXPECT_TRUE(reader.out().contains(name)) << name;
  EXPECT_EQ(reader.out()["ropeStressAudio"], "Stress:AudioSource");
  Inspector writer = Inspector::Writer(scene, "maxDepth", -12);
  buoyancy->Inspect(writer);
  EXPECT_TRUE(writer.found());
  EXPECT_EQ(buoyancy->maxDepth, -12.f);
}

// A scripted session with ropes, strokes and physics steps; recorded twice in fresh engines.
std::vector<float> Replay() {
  Engine e;
  e.log().echoToStderr = false;
  e.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
  e.time().fixedDeltaTime = 0.02f;
  Scene& s = e.CreateEmptyScene();
  SceneObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();
  SceneObject& b = s.CreateObject("Body");
  b.transform().localPosition = {0, -1, 0};
  auto& rb = b.AddComponent<Rigidbody>();
  b.AddComponent<SphereCollider>();
  b.AddComponent<Buoyancy>();
  e.ActivateScene();
  std::vector<float> out;
  Vec2 a{400, 900}, c{700, 1100};
  for (int f = 0; f < 240; ++f) {
    std::vector<Touch> t;
    TouchPhase pa = f == 0 ? TouchPhase::Began : TouchPhase::Moved;
    a += Vec2{1.5f, -12.f};
    t.push_back(Finger(0, a, {1.5f, -12.f}, pa));
    if (f >= 30 && f < 150) {
      c += Vec2{-2.f, -25.f};
      t.push_back(Finger(1, c, {-2.f, -25.f},
                         f == 30 ? TouchPhase::Began : (f == 149 ? TouchPhase::Ended : TouchPhase::Moved)));
    }
    e.input().BeginFrame();
    e.input().SetTouches(t);
    e.Frame(f % 4 ? 1.f / 60 : 1.f / 30);
    Vec3 p = rb.position(), v = rb.velocity();
    Quat q = rb.rotation();
    out.insert(out.end(), {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(BuoyancyReplay, SameTouchesGiveTheSameTrajectoryBitForBit) {
  std::vector<float> first = Replay(), second = Replay();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(first[0], first[first.size() - 10]);
}

}  // namespace
}  // namespace lull
