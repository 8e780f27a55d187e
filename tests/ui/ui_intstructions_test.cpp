// The guided instructions: the step chosen by the session size, the cross-fade, passed steps and
// the rewind, the end of a timed session, the close-eyes report, switched-off guidance, the guide
// (figure-eight dot, springing ring, attention pulse) and its hand-over to the touch sensor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/touch_sensor.h"
#include "localization/localization_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/ui/flow_fixture.h"
#include "ui/ui_intstructions.h"

namespace lull::testing {
namespace {

Instruction Step(const char* id, float minSize, float maxSize, bool circle = false, bool white = false,
                 bool follow = false) {
  Instruction s;
  s.text = id;
  s.minSize = minSize;
  s.maxSize = maxSize;
  s.showCircle = circle;
  s.forceWhite = white;
  s.followTouch = follow;
  return s;
}

class Guided : public ::testing::Test {
 protected:
  Guided() : f({.realEmission = false}) {}
  void Start(std::vector<Instruction> steps) {
    f.s.instructions->instructions = std::move(steps);
    f.Start();
    f.Frames(60);
  }
  // The menu hidden: a second of touching at a good pace.
  void HideMenu() { f.Stroke(65, 5); }
  void Size(float s) { f.s.sizeEmission->SetSize(s); }
  std::string Text(const char* id) { return f.s.loc->GetString(id); }
  const std::string& shown() const { return f.s.instructionText->text(); }
  UIIntstructions& guide() { return *f.s.instructions; }
  // Frames with the pointer held on the guide dot (screen pixels = the canvas world), as a user
  // following it does.
  void FollowDot(int frames) {
    for (int i = 0; i < frames; ++i) f.Mouse(f.s.dot->transform().position().xy(), true);
  }

  FlowFixture f;
};

TEST_F(Guided, WithoutStepsNothingShowsAndTheSensorIsNeverGuided) {
  Start({});
  HideMenu();
  for (float s : {1.f, 5.f, 20.f, 60.f}) {
    Size(s);
    for (int i = 0; i < 60; ++i) {
      f.Stroke(1, 5);
      ASSERT_FALSE(f.s.sensor->isInstruction());
    }
  }
  EXPECT_EQ(shown(), "");
  EXPECT_FLOAT_EQ(f.s.dot->color().a, 0);
  EXPECT_FLOAT_EQ(f.s.circle->color().a, 0);
}

TEST_F(Guided, TheLaterOfTwoOverlappingStepsIsShown) {
  Start({Step("id_tutorial_01", 0, 10), Step("id_tutorial_02", 5, 15)});
  HideMenu();
  Size(3);
  f.Stroke(150, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_01"));
  Size(7);
  // The old text fades out (up to a second), the new one in.
  f.Stroke(30, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_01"));
  f.Stroke(150, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_02"));
  // The pause-length hint holds the place for the session's first ten seconds; then it shows.
  f.Stroke(300, 5);
  EXPECT_GT(f.s.instructionText->color().a, 0.9f * f.s.flow->textColor().a);
}

TEST_F(Guided, APassedStepStaysDoneUntilTheMenuHasReturnedAndTheTextHasGone) {
  Start({Step("id_tutorial_01", 0, 5), Step("id_tutorial_02", 5, 10)});
  const std::vector<Instruction>& steps = guide().instructions;
  HideMenu();
  Size(3);
  f.Stroke(150, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_01"));
  Size(7);
  f.Stroke(150, 5);
  EXPECT_TRUE(steps[0].hasBeenShown);
  EXPECT_EQ(shown(), Text("id_tutorial_02"));

  // Back inside the first range: the step is done, the text goes and stays gone while the
  // session runs, even with the text faded out.
  Size(3);
  f.Stroke(180, 5);
  EXPECT_EQ(shown(), "");
  EXPECT_TRUE(steps[0].hasBeenShown);

  // Lifted: the menu returns, and once it shows with the text gone the steps start over.
  f.Release(40);
  EXPECT_TRUE(steps[0].hasBeenShown) << "not before the menu shows";
  f.Release(60);
  EXPECT_TRUE(f.s.flow->showingMenu());
  EXPECT_FALSE(steps[0].hasBeenShown);
  EXPECT_FALSE(steps[1].hasBeenShown);
  HideMenu();
  f.Stroke(120, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_01"));
}

TEST_F(Guided, TheEndOfATimedSessionShowsTheEndTextBrightAtTheOrigin) {
  // A three-second session length, reachable only from a slider without whole minutes.
  f.s.durationSlider->minValue = 0;
  f.s.durationSlider->wholeNumbers = false;
  guide().origin = {0, 250, 0};
  Start({Step("id_tutorial_01", 0, 100, false, false, true)});
  f.s.flow->OnDurationChange(0.05f);
  HideMenu();
  f.Stroke(60, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_01"));
  EXPECT_TRUE(guide().instructions[0].text == "id_tutorial_01");
  EXPECT_NE(f.s.instructionText->transform().localPosition.y, 250) << "a following text floats";

  f.Stroke(150, 5);
  ASSERT_TRUE(f.s.sensor->HasDurationEnded());
  EXPECT_EQ(shown(), Text("id_end"));
  EXPECT_TRUE(guide().instructions[0].hasBeenShown);
  const Color c = f.s.instructionText->color();
  EXPECT_FLOAT_EQ(c.r, f.s.flow->textBright.r) << "bright, not the hint colour";
  EXPECT_NE(f.s.flow->textColor().r, f.s.flow->textBright.r);
  EXPECT_EQ(f.s.instructionText->transform().localPosition, (Vec3{0, 250, 0}));
}

TEST_F(Guided, CloseEyesIsReportedOncePerChoiceAndAgainOnlyAfterAnotherId) {
  Start({Step("id_tutorial_05", 0, 10), Step("id_tutorial_04", 3, 6)});
  HideMenu();
  struct Leg {
    float size;
    int events;
  };
  // 2: chosen; held: no more; 4: another id; 2 again: chosen anew; 12: nothing chosen (empty);
  // after the rewind of a new session, 2: chosen, but no other id came between.
  const Leg legs[] = {{2, 1}, {2, 1}, {4, 1}, {2, 2}, {12, 2}};
  for (const Leg& l : legs) {
    SCOPED_TRACE(l.size);
    Size(l.size);
    f.Stroke(30, 5);
    EXPECT_EQ(f.Count("guide_close_eyes"), l.events);
  }
  // Back to a size inside the first step's range (a passed step would be marked again at once).
  Size(2);
  f.Release(150);
  ASSERT_FALSE(guide().instructions[0].hasBeenShown) << "rewound";
  HideMenu();
  Size(2);
  f.Stroke(30, 5);
  EXPECT_EQ(f.Count("guide_close_eyes"), 2);
}

TEST_F(Guided, SwitchedOffGuidanceSilencesFollowingStepsAndDropsTheirGuideWhenTheMenuFades) {
  Start({Step("id_tutorial_03", 0, 10, true, false, true)});
  f.s.flow->OnInstructionsChange(false);
  f.Frames(90);
  // Over the full menu the guide still shows (the attention ring pulses), without a text.
  EXPECT_TRUE(f.s.sensor->isInstruction());
  EXPECT_GT(f.s.dot->color().a, 0.9f);
  EXPECT_EQ(shown(), "");
  // The finger on the dot is accepted; the menu starts to fade and the guide goes at once.
  FollowDot(3);
  EXPECT_LT(f.s.flow->menuAlpha(), 1);
  EXPECT_FALSE(f.s.sensor->isInstruction());
  f.Stroke(90, 5);
  EXPECT_FLOAT_EQ(f.s.dot->color().a, 0);
  EXPECT_EQ(shown(), "");
}

TEST_F(Guided, SwitchedOffGuidanceStillShowsStepsThatDoNotFollowTheFinger) {
  Start({Step("id_tutorial_02", 0, 10)});
  f.s.flow->OnInstructionsChange(false);
  HideMenu();
  f.Stroke(150, 5);
  EXPECT_EQ(shown(), Text("id_tutorial_02"));
}

TEST_F(Guided, TheStatisticsPageHidesTheGuideAndEndsGuidedMode) {
  Start({Step("id_tutorial_03", 0, 10, true)});
  EXPECT_TRUE(f.s.sensor->isInstruction());
  f.s.flow->OnShowStats();
  f.Frame();
  EXPECT_FALSE(f.s.sensor->isInstruction());
  f.Frames(90);
  EXPECT_FLOAT_EQ(f.s.dot->color().a, 0);
  f.s.flow->OnShowMenu();
  f.Frames(150);
  EXPECT_TRUE(f.s.sensor->isInstruction());
}

TEST_F(Guided, TheGuideTravelsAFigureEightAndItsRingSpringsOpenAsTheMenuGoes) {
  // Following the dot up and down over the menu would otherwise drag the page away.
  f.s.scroll->vertical = false;
  Start({Step("id_tutorial_03", 0, 10, true, false, true)});
  const float R = guide().motionRadius;
  const float speed = guide().motionSpeed();
  ASSERT_FLOAT_EQ(speed, 0.5f);
  // Over the menu: the ring closed and invisible, the attention ring pulsing.
  EXPECT_FLOAT_EQ(f.s.circle->transform().localScale.x, 0);
  float attentionMax = 0;
  for (int i = 0; i < 240; ++i) {
    f.Frame();
    attentionMax = std::max(attentionMax, f.s.attention->color().a);
  }
  EXPECT_GT(attentionMax, 0.9f);

  // Following the dot for one turn: twice as wide as high, through the centre twice.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int crossings = 0;
  float prevY = f.s.dot->transform().localPosition.y;
  const int turn = static_cast<int>(2 * 3.14159265f / speed * 60);
  for (int i = 0; i < turn; ++i) {
    FollowDot(1);
    Vec3 d = f.s.dot->transform().localPosition;
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x);
    minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
    if ((d.y > 0) != (prevY > 0) && std::abs(d.x) < 0.1f * R) ++crossings;
    prevY = d.y;
  }
  EXPECT_NEAR(maxX - minX, 4 * R, 0.01f * R);
  EXPECT_NEAR(maxY - minY, 2 * R, 0.01f * R);
  EXPECT_EQ(crossings, 2);
  // The menu has gone: the ring is open (Elastic's end, 1 − 1/1024) and the attention ring hidden.
  EXPECT_FLOAT_EQ(f.s.flow->menuAlpha(), 0);
  EXPECT_NEAR(f.s.circle->transform().localScale.x, 1 - 1.f / 1024, 1e-5f);
  EXPECT_FLOAT_EQ(f.s.attention->color().a, 0);
  EXPECT_TRUE(f.s.sensor->isInstruction());
}

TEST_F(Guided, AFollowingTextFloatsBelowTheFingerAndStaysWholeOnScreen) {
  Start({Step("id_tutorial_02", 0, 10, false, false, true)});
  HideMenu();
  auto* rt = f.s.instructionText->GetComponent<RectTransform>();
  const Vec2 c = TouchSensor::referenceScreenCenter();
  for (float width : {200.f, 600.f}) {
    rt->sizeDelta = {width, 100};
    f.Stroke(360, 0);  // held still
    const Vec3 goal = f.s.sensor->curMouse() + guide().mouseOffset - Vec3{c.x, c.y, 0};
    const Vec3 at = f.s.instructionText->transform().localPosition;
    // It follows the finger, held back only as far as the text's own half width from the edges.
    const float room = c.x - width * 0.5f;
    EXPECT_NEAR(at.x, std::clamp(goal.x, -room, room), 2) << width;
    EXPECT_NEAR(at.y, goal.y, 2) << width;
    EXPECT_LE(std::fabs(at.x) + width * 0.5f, c.x + 1) << width;  // still easing in by a fraction
  }
}

// The invitation on the menu breathes but stays readable; with guidance off it is not shown.
TEST(GuidedIntro, TheInvitationPulsesButNeverFadesBelowReadable) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "guidance on" : "guidance off");
    FlowFixture f;
    Text& intro = f.engine->scene()->CreateObject("Invitation").AddComponent<Text>();
    intro.SetColor({1, 1, 1, 1});
    f.s.instructions->introText = &intro;
    f.Start();
    f.s.flow->OnInstructionsChange(on);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 60 * 8; ++i) {  // a few cycles of the pulse, the menu up
      f.Frame();
      lowest = std::min(lowest, intro.color().a);
      highest = std::max(highest, intro.color().a);
    }
    if (on) {
      EXPECT_GE(lowest, 0.5f) << "faded below readable";
      EXPECT_GT(highest, 0.95f);
      EXPECT_GT(highest - lowest, 0.3f) << "it still pulses";
    } else {
      EXPECT_EQ(highest, 0);
    }
  }
}

TEST(GuideSpeed, FollowsTheSpeedBandButNeverAboveHalfARadianPerSecond) {
  FlowFixture f;
  f.Start();
  for (auto [maxSpeed, want] : {std::pair{3.f, 0.3f}, {5.f, 0.5f}, {10.f, 0.5f}, {1.f, 0.1f}}) {
    f.s.sensor->maxSpeed = maxSpeed;
    EXPECT_FLOAT_EQ(f.s.instructions->motionSpeed(), want) << maxSpeed;
  }
}

}  // namespace
}  // namespace lull::testing
