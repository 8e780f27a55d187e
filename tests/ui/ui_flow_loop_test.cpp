// The screen flow's frame: the menu fade with its timings, the two pages with drags, springs and
// the back key, the arrow, the camera and blob scale, the bell, the hint text with its colour and
// its distraction reports, the duration explanations and the ambient sound's stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/touch_sensor.h"
#include "effects/blob_renderer.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services/settings_store.h"
#include "platform/services/settings_store_lock.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/testing/scratch_dir.h"
#include "tests/ui/flow_fixture.h"
#include "ui/pause_stats.h"
#include "ui/ui_flow.h"
#include "util/tween_utils.h"

namespace lull::testing {
namespace {

constexpr float kGoodStep = 5;   // pixels a frame: about 3 reference units, inside the band 1..10
constexpr float kFastStep = 50;  // about 30 reference units a frame: too fast
const char* const kPauseHint = "This pause is 10 minutes long";
const char* const kFastHint = "A little slower";      // "id_fast" in the shipped English file
const char* const kSlowHint = "Keep moving, gently";  // "id_slow"

// The rotation about z of a transform, degrees in (−180, 180].
float ZDegrees(const Transform& t) {
  const Quat& q = t.localRotation;
  return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z)) * 57.29578f;
}

// Presses on the menu page and drags the content up until the scroll position is at most `target`.
void DragUpTo(FlowFixture& f, float target) {
  Vec2 at{540, 700};
  f.Mouse(at, true);
  for (int i = 0; i < 400 && f.p() > target; ++i) {
    at.y += 2;
    f.Mouse(at, true);
  }
}

// Drags the content down (toward the menu page) until the scroll position is at least `target`.
void DragDownTo(FlowFixture& f, float target) {
  Vec2 at{540, 1500};
  f.Mouse(at, true);
  for (int i = 0; i < 600 && f.p() < target; ++i) {
    at.y -= 2;
    f.Mouse(at, true);
  }
}

// ---- the menu fade ----

TEST(UIFlowLoop, MenuFadesOutInOneSecondOfTouchAndBackAfterTheLiftTimeout) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  UIFlow& flow = *f.s.flow;
  ASSERT_FLOAT_EQ(flow.menuAlpha(), 1);
  EXPECT_FLOAT_EQ(f.s.intro->alpha, 1);

  f.Stroke(15, kGoodStep);
  EXPECT_NEAR(flow.menuAlpha(), 0.75f, 0.02f);
  EXPECT_NEAR(f.s.intro->alpha, TweenUtils::CubicEaseInOut(0, 1, flow.menuAlpha()), 1e-6f);
  EXPECT_GT(f.s.intro->alpha, flow.menuAlpha()) << "the ease-in-out lags behind above the middle";
  f.Stroke(15, kGoodStep);
  EXPECT_NEAR(flow.menuAlpha(), 0.5f, 0.02f);
  // One frame of slack for the sum of sixtieths.
  f.Stroke(31, kGoodStep);
  EXPECT_FLOAT_EQ(flow.menuAlpha(), 0);
  EXPECT_FALSE(f.s.intro->object().activeSelf()) << "the overlay is switched off once invisible";
  EXPECT_FALSE(flow.showingMenu());

  // Lifted: nothing changes for the lift timeout (1 s), then one second back to 1.
  f.Release(55);
  EXPECT_FLOAT_EQ(flow.menuAlpha(), 0);
  f.Release(35);
  EXPECT_GT(flow.menuAlpha(), 0.35f);
  EXPECT_LT(flow.menuAlpha(), 0.65f);
  EXPECT_TRUE(f.s.intro->object().activeSelf());
  f.Release(35);
  EXPECT_FLOAT_EQ(flow.menuAlpha(), 1);
  EXPECT_TRUE(flow.showingMenu());
}

// ---- pages ----

struct DragCase {
  const char* what;
  float releaseAt;  // scroll position at the release
  bool toStats;
};

class PageDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PageDrag, AShortDragSpringsBackAndALongOneSwitchesAndSettles) {
  const DragCase& c = GetParam();
  FlowFixture f;
  f.Start();
  f.Frames(60);
  DragUpTo(f, c.releaseAt);
  ASSERT_NEAR(f.p(), c.releaseAt, 0.01f);
  f.Release(150);
  UIFlow& flow = *f.s.flow;
  if (c.toStats) {
    EXPECT_TRUE(flow.showingStats());
    EXPECT_NEAR(f.p(), kStatsRest, 1e-3f);
  } else {
    EXPECT_FALSE(flow.showingStats());
    EXPECT_NEAR(f.p(), 1, 1e-3f);
  }
  EXPECT_EQ(f.Count("menu_open"), 0) << "only the button reports the statistics page";
}

INSTANTIATE_TEST_SUITE_P(Cases, PageDrag,
                         ::testing::Values(DragCase{"p_0_92_springs_back", 0.92f, false},
                                           DragCase{"p_0_85_switches", 0.85f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(UIFlowLoop, StatisticsPageReturnsToTheMenuOnlyOnADragWellAboveItsRest) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  UIFlow& flow = *f.s.flow;
  flow.OnShowStats();
  f.Frames(150);
  ASSERT_NEAR(f.p(), kStatsRest, 1e-3f);

  // Released 0.07 above the rest: springs back down.
  DragDownTo(f, kStatsRest + 0.07f);
  f.Release(150);
  EXPECT_TRUE(flow.showingStats());
  EXPECT_NEAR(f.p(), kStatsRest, 1e-3f);

  // Released 0.15 above it: the menu page.
  DragDownTo(f, kStatsRest + 0.15f);
  f.Release(150);
  EXPECT_FALSE(flow.showingStats());
  EXPECT_NEAR(f.p(), 1, 1e-3f);
}

TEST(UIFlowLoop, ArrowTurnsAndMovesWithThePage) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  const Transform& arrow = f.s.about->transform();
  // Menu page at its top: pointing up (+90°) at its resting place.
  EXPECT_NEAR(ZDegrees(arrow), 90, 0.01f);
  EXPECT_NEAR(arrow.localPosition.y, UIFlow::kArrowRestY, 0.01f);

  // Dragged a twentieth of the range: half turned.
  DragUpTo(f, 0.95f);
  f.Frame();
  const float b = (1 - f.p()) / 0.1f;
  EXPECT_NEAR(ZDegrees(arrow), 90 - 180 * b, 1.5f);
  EXPECT_NEAR(arrow.localPosition.y, UIFlow::kArrowRestY - 70 * b, 1);

  // On the statistics page, resting: turned all the way and moved down 70 units.
  f.s.flow->OnShowStats();
  f.Release(150);
  EXPECT_NEAR(ZDegrees(arrow), -90, 0.01f);
  EXPECT_NEAR(arrow.localPosition.y, UIFlow::kArrowRestY - 70, 0.01f);
}

TEST(UIFlowLoop, CameraAndBlobScaleFollowThePage) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  UIFlow& flow = *f.s.flow;
  Transform& cam = f.s.camera->transform();
  EXPECT_NEAR(cam.localPosition.z, -20, 1e-4f);
  EXPECT_NEAR(cam.localPosition.y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(f.s.blob->blobScale, 40);

  flow.OnShowStats();
  f.Frames(150);
  // zoom has reached 1: the close position, lowered by twice the distance scrolled.
  EXPECT_NEAR(cam.localPosition.z, -7, 1e-3f);
  EXPECT_NEAR(cam.localPosition.y, -2 * (1 - f.p()), 1e-3f);
  EXPECT_NEAR(f.s.blob->blobScale, 2, 1e-3f);

  flow.OnShowMenu();
  f.Frames(150);
  EXPECT_NEAR(cam.localPosition.z, -20, 1e-3f);
  EXPECT_NEAR(f.s.blob->blobScale, 40, 1e-3f);
}

TEST(UIFlowLoop, WhileThePauseOverlayZoomsTheCameraIsLeftToItButTheBlobScaleIsNot) {
  FlowFixture f({.realEmission = false});
  f.s.sensor->displayTwoFingerPause = true;
  f.s.sensor->touchLiftTimeout = 0.1f;
  f.Start();
  f.s.sizeEmission->SetSize(40);
  f.Frames(60);
  f.Stroke(75, kGoodStep);
  ASSERT_FLOAT_EQ(f.s.flow->menuAlpha(), 0);
  f.HoldSpace(true);
  f.Stroke(90, kGoodStep);
  ASSERT_TRUE(f.s.pause->zoomed());
  ASSERT_NEAR(f.s.camera->transform().position().z, -60, 0.01f);

  // Released: the menu comes back after the short lift timeout while the zoom is still undoing.
  f.HoldSpace(false);
  f.s.flow->cameraFocus = 33;
  f.Release(30);
  ASSERT_GT(f.s.flow->menuAlpha(), 0);
  ASSERT_TRUE(f.s.pause->zoomed());
  EXPECT_LT(f.s.camera->transform().position().z, -20.5f) << "the overlay's distance, not the menu's";
  EXPECT_FLOAT_EQ(f.s.blob->blobScale, 33);
  f.Release(90);
  EXPECT_FALSE(f.s.pause->zoomed());
  EXPECT_NEAR(f.s.camera->transform().position().z, -20, 1e-3f);
}

// ---- the back key ----

TEST(UIFlowLoop, BackKeyOnTheStatisticsPageShowsTheMenu) {
  FlowFixture f;
  f.Start();
  f.s.flow->OnShowStats();
  f.Frames(30);
  f.Back();
  EXPECT_TRUE(f.engine->log().Contains("Show Menu"));
  EXPECT_FALSE(f.engine->deviceServices().quitRequested);
  f.Frames(150);
  EXPECT_FALSE(f.s.flow->showingStats());
}

TEST(UIFlowLoop, BackKeyDuringASessionReturnsToTheMenuAndClosesIt) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  f.Stroke(120, kGoodStep);
  f.Release(10);
  ASSERT_TRUE(f.s.sensor->isRunning());
  ASSERT_TRUE(f.s.sensor->isTouching());
  f.Back();
  EXPECT_TRUE(f.engine->log().Contains("Return to menu"));
  EXPECT_FALSE(f.s.sensor->isRunning());
  EXPECT_FALSE(f.s.sensor->isTouching()) << "no waiting for the lift timeout";
  EXPECT_GT(f.s.flow->menuAlpha(), 0) << "the menu starts fading in at once";
  EXPECT_FALSE(f.engine->deviceServices().quitRequested);
}

TEST(UIFlowLoop, BackKeyOnTheMenuWithoutASessionQuits) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  f.Back();
  EXPECT_TRUE(f.engine->log().Contains("Quit"));
  EXPECT_TRUE(f.engine->deviceServices().quitRequested);
}

// A session the file has not taken (another window holds the folder): the first back key on the
// menu asks, the second quits.
TEST(UIFlowLoop, BackKeyOnTheMenuWithAnUnsavedSessionAsksOnceThenQuits) {
  const testing::ScratchDir dir("flow-unsaved");
  std::string error;
  const SettingsStoreLock other = SettingsStoreLock::Acquire(dir.path().string(), error);
  ASSERT_TRUE(other.held()) << error;
  FlowFixture f({},
                std::make_unique<SettingsStore>(dir.file("settings.db").string(), SettingsStore::Access::WhenLocked));
  Text& notice = f.engine->scene()->CreateObject("Notice").AddComponent<Text>();
  f.s.sensor->unsavedNoticeText = &notice;
  f.Start();
  f.Frames(60);
  f.Stroke(720, kGoodStep);
  f.Release(240);
  ASSERT_EQ(f.s.sensor->count(), 1);
  ASSERT_EQ(f.s.sensor->unsavedSessions(), 1);
  f.Back();
  EXPECT_FALSE(f.engine->deviceServices().quitRequested);
  f.Frames(2);
  EXPECT_EQ(notice.text(), "Not saved yet: press Esc again to quit.");
  f.Back();
  EXPECT_TRUE(f.engine->deviceServices().quitRequested);
}

// ---- the bell ----

TEST(UIFlowLoop, BellRingsAtTheSessionLengthAndEveryFurtherMinute) {
  FlowFixture f;
  f.Start();
  const float dt = 0.1f;
  std::vector<float> rings;
  bool was = false;
  for (int i = 0; i < 7400; ++i) {
    f.Stroke(1, kGoodStep, dt);
    bool now = f.s.bell->isPlaying();
    if (now && !was) rings.push_back(f.s.sensor->currentTime());
    was = now;
  }
  ASSERT_EQ(rings.size(), 3u);
  EXPECT_NEAR(rings[0], 600, dt);
  EXPECT_NEAR(rings[1], 660, dt);
  EXPECT_NEAR(rings[2], 720, dt);
}

// The clock can pass the session length in the last frame that still counts as touching (a
// second after the finger went up); after it, the clock stands. The mark is passed once, in that
// frame, at any display rate. Each release frame in a short sweep is run, so that one of them puts
// the crossing into the last touching frame.
TEST(UIFlowLoop, ALengthPassedInTheLastTouchingFrameRingsOneBell) {
  constexpr float kMark = 12;  // seconds; set once the hint no longer rewrites the length
  for (int rate : {60, 120, 144}) {
    const float dt = 1.f / static_cast<float>(rate);
    bool crossedInLastTouchingFrame = false;
    for (int shift = 0; shift < 6; ++shift) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, release shifted by " << shift << " frames");
      FlowFixture f;
      f.Start();
      TouchSensor& sensor = *f.s.sensor;
      UIFlow& flow = *f.s.flow;
      const float releaseAt = kMark - f.s.sensor->touchLiftTimeout - 2 * dt + static_cast<float>(shift) * dt;
      while (sensor.currentTime() < releaseAt) {
        f.Stroke(1, kGoodStep, dt);
        if (sensor.currentTime() > 10.5f && flow.duration != kMark / 60) {
          flow.duration = kMark / 60;
          flow.useDuration = true;
        }
      }
      f.Release(0);
      int passedFrames = 0, crossingFrame = -1, lastAdvancingFrame = -1, mostVoices = 0;
      float clock = sensor.currentTime();
      for (int i = 0; i < rate * 2 && sensor.isRunning(); ++i) {
        f.Release(1, dt);
        if (sensor.currentTime() > clock) lastAdvancingFrame = i;
        if (clock < kMark && sensor.currentTime() >= kMark) crossingFrame = i;
        clock = sensor.currentTime();
        if (sensor.HasPassedDuration(kMark, true)) ++passedFrames;
        mostVoices = std::max(mostVoices, f.engine->System<AudioMixer>().activeOneShotCount());
      }
      // A release too early for the clock to reach the mark after it rings nothing afterwards.
      const int bells = crossingFrame >= 0 ? 1 : 0;
      if (bells && crossingFrame == lastAdvancingFrame) crossedInLastTouchingFrame = true;
      EXPECT_EQ(passedFrames, bells) << "the mark is passed in one frame only";
      EXPECT_EQ(mostVoices, bells) << "one bell";
    }
    EXPECT_TRUE(crossedInLastTouchingFrame) << rate << " Hz: no release put the crossing into the last touching frame";
  }
}

// One touch, one session, one "session_start" (the timed event the soundscape started): in the
// first frames of a touch the menu is still above 0.99, and closing the session there would report
// the session just opened, and open another.
TEST(UIFlowLoop, OneSessionStartPerSessionAtEveryFrameRate) {
  for (int rate : {30, 60, 90, 120, 144, 165, 240}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    const float dt = 1.f / static_cast<float>(rate);
    FlowFixture f;
    f.Start();
    f.Frames(rate, dt);
    f.Stroke(rate * 3, kGoodStep, dt);
    EXPECT_TRUE(f.s.sensor->isRunning());
    EXPECT_EQ(f.Count("session_start"), 0) << "the session is still open";
    f.Release(rate * 4, dt);
    ASSERT_FALSE(f.s.sensor->isRunning());
    EXPECT_EQ(f.Count("session_start"), 1);
    for (auto& e : f.engine->analytics().events()) {
      if (e.event == "session_start") {
        EXPECT_TRUE(e.props.empty()) << "the event carries nothing of its own";
      }
    }
  }
}

// The back key closes the session under a finger that is still down; that press opens nothing
// until it is lifted, and the next press opens the next session.
TEST(UIFlowLoop, BackKeyUnderAHeldPressStartsNoNewSessionUntilTheFingerIsLifted) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  f.Stroke(180, kGoodStep);
  ASSERT_TRUE(f.s.sensor->isRunning());
  f.Back();  // the finger stays down
  f.Stroke(180, kGoodStep);
  EXPECT_FALSE(f.s.sensor->isRunning());
  EXPECT_FALSE(f.s.sensor->isTouching());
  EXPECT_FLOAT_EQ(f.s.flow->menuAlpha(), 1) << "the menu is back while the finger rests";
  EXPECT_EQ(f.Count("session_start"), 1) << "only the closed session";
  f.Release(1);
  f.Stroke(30, kGoodStep);
  EXPECT_TRUE(f.s.sensor->isRunning()) << "a fresh press begins";
}

TEST(UIFlowLoop, NoBellForAnUnlimitedSession) {
  FlowFixture f;
  f.Start();
  f.s.flow->OnDurationChange(31);
  bool rang = false;
  for (int i = 0; i < 1300; ++i) {
    f.Stroke(1, kGoodStep, 0.1f);
    rang = rang || f.s.bell->isPlaying();
  }
  EXPECT_GT(f.s.sensor->currentTime(), 125);
  EXPECT_FALSE(rang);
}

// ---- the hint ----

TEST(UIFlowLoop, PauseLengthHintForTenSecondsThenThePaceHintWithOneReportPerShowing) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  UIFlow& flow = *f.s.flow;
  EXPECT_EQ(f.s.hint->text(), "") << "nothing shows while the menu is up";

  // Too fast from the start: the first ten seconds still name the session length.
  f.Stroke(300, kFastStep);
  ASSERT_TRUE(f.s.sensor->isTooFast());
  EXPECT_EQ(f.s.hint->text(), kPauseHint);
  EXPECT_FLOAT_EQ(f.s.hint->color().a, 1);
  // Fully shown while too fast: one report.
  EXPECT_EQ(f.Distractions("to_fast"), 1);

  f.Stroke(360, kFastStep);
  EXPECT_GT(f.s.sensor->currentTime(), 10);
  EXPECT_EQ(f.s.hint->text(), kFastHint);
  EXPECT_FLOAT_EQ(flow.menuAlpha(), 0);
  EXPECT_EQ(f.Distractions("to_fast"), 1) << "still the same full showing";

  // A good pace: the hint fades out with its last text.
  f.Stroke(45, kGoodStep);
  EXPECT_EQ(f.s.hint->text(), kFastHint);
  EXPECT_LT(f.s.hint->color().a, 1);
  f.Stroke(60, kGoodStep);
  EXPECT_FLOAT_EQ(f.s.hint->color().a, 0);
  EXPECT_EQ(f.Distractions("to_fast"), 1);

  // Too fast again: a new full showing, a second report.
  f.Stroke(120, kFastStep);
  EXPECT_EQ(f.s.hint->text(), kFastHint);
  EXPECT_EQ(f.Distractions("to_fast"), 2);

  // Holding still: the slow hint, replacing the fast one at once, and no report until it has
  // faded at least partly.
  f.Stroke(120, 0);
  EXPECT_EQ(f.s.hint->text(), kSlowHint);
  EXPECT_EQ(f.Distractions("stopped"), 0);
  EXPECT_EQ(f.Distractions("to_fast"), 2);
}

TEST(UIFlowLoop, UnlimitedSessionHint) {
  FlowFixture f;
  f.Start();
  f.s.flow->OnDurationChange(31);
  f.Frames(60);
  f.Stroke(150, kGoodStep);
  EXPECT_EQ(f.s.hint->text(), "\xE2\x88\x9E pause");
}

struct ColourCase {
  const char* what;
  bool darkBlob;
  float size;
  bool wantDark;
};

class HintColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(HintColour, DarkOverABrightBlobWhileTheFieldIsSmall) {
  const ColourCase& c = GetParam();
  FlowFixture f({.realEmission = false});
  if (c.darkBlob) {
    f.s.blob->gradient = Gradient({{Color{0.1f, 0.1f, 0.3f, 1}, 0}, {Color{0.1f, 0.1f, 0.3f, 1}, 1}}, {{1, 0}, {1, 1}});
  }
  f.Start();
  f.s.sizeEmission->SetSize(c.size);
  f.Frames(240);
  const Color want = c.wantDark ? f.s.flow->textDark : f.s.flow->textBright;
  const Color got = f.s.flow->textColor();
  EXPECT_NEAR(got.r, want.r, 1e-3f);
  EXPECT_NEAR(got.g, want.g, 1e-3f);
  EXPECT_NEAR(got.b, want.b, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintColour,
                         ::testing::Values(ColourCase{"bright_blob_small_field", false, 10, true},
                                           ColourCase{"bright_blob_field_of_40", false, 40, false},
                                           ColourCase{"dark_blob_small_field", true, 10, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- the duration explanations and the ambient sound ----

TEST(UIFlowLoop, DurationExplanationsCrossFadeWithTheSetting) {
  FlowFixture f;
  f.Start();
  f.Frames(60);
  EXPECT_FLOAT_EQ(f.s.durationOnInfo->color().a, 1);
  EXPECT_LT(f.s.durationOffInfo->color().a, 0.01f);
  f.s.flow->OnDurationChange(31);
  f.Frames(12);
  EXPECT_LT(f.s.durationOnInfo->color().a, 0.5f) << "most of the way within a fifth of a second";
  EXPECT_GT(f.s.durationOffInfo->color().a, 0.5f);
  f.Frames(60);
  EXPECT_LT(f.s.durationOnInfo->color().a, 0.01f);
  EXPECT_GT(f.s.durationOffInfo->color().a, 0.99f);
}

TEST(UIFlowLoop, SilentAmbientSoundStopsOnceTheMenuIsFullyShown) {
  for (float volume : {0.f, 0.5f}) {
    SCOPED_TRACE(volume);
    FlowFixture f;
    f.s.ambient->volume = volume;
    f.Start();
    f.s.ambient->Play();
    f.Frames(30);
    EXPECT_TRUE(f.s.ambient->isPlaying()) << "the menu is still fading in";
    f.Frames(60);
    EXPECT_EQ(f.s.ambient->isPlaying(), volume > 0);
  }
}

}  // namespace
}  // namespace lull::testing
