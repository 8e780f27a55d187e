// The screen flow's settings: stored preferences at activation, the handlers with their writes
// (only on a change), their displays and controls, the page handlers and the language refresh.
#include <gtest/gtest.h>

#include <string>

#include "core/touch_sensor.h"
#include "localization/localization_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/ui/flow_fixture.h"
#include "ui/ui_flow.h"

namespace lull::testing {
namespace {

const std::string kInfinity = "\xE2\x88\x9E";

TEST(UIFlowSettings, FirstLaunchShowsTheDefaultsAndWritesNothing) {
  FlowFixture f;
  f.Start();
  f.Frames(30);
  const UIFlow& flow = *f.s.flow;
  EXPECT_FLOAT_EQ(flow.difficulty, 0.5f);
  EXPECT_FLOAT_EQ(flow.duration, 10);
  EXPECT_TRUE(flow.useDuration);
  EXPECT_TRUE(flow.enableInstructions);
  EXPECT_EQ(f.s.durationText->text(), "10 minutes");
  EXPECT_EQ(f.s.durationText2->text(), "10 minutes");
  EXPECT_EQ(f.s.difficultyText->text(), "Medium");
  EXPECT_FLOAT_EQ(f.s.difficultySlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(f.s.durationSlider->value(), 10);
  EXPECT_TRUE(f.s.instructionsToggle->isOn());
  // The sensor got the middle preset's band before the first frame.
  EXPECT_FLOAT_EQ(f.s.sensor->minSpeed, 1);
  EXPECT_FLOAT_EQ(f.s.sensor->maxSpeed, 10);
  EXPECT_TRUE(f.store().values().empty());
  EXPECT_TRUE(flow.showingMenu());
  EXPECT_FALSE(flow.showingStats());
}

struct Stored {
  const char* what;
  float difficulty;
  float duration;
  int instructions;
  float wantDifficulty;
  bool wantInstructions;
  const char* wantName;
  const char* wantDuration;
};

class StoredPreferences : public ::testing::TestWithParam<Stored> {};

TEST_P(StoredPreferences, AreLoadedAtActivationAndSetTheControlsAndTheBand) {
  const Stored& c = GetParam();
  auto store = std::make_unique<SettingsStore>(":memory:");
  store->SetFloat("difficulty", c.difficulty);
  store->SetFloat("duration", c.duration);
  store->SetInt("instructions", c.instructions);
  FlowFixture f({}, std::move(store));
  f.Start();
  const UIFlow& flow = *f.s.flow;
  EXPECT_FLOAT_EQ(flow.difficulty, c.wantDifficulty);
  EXPECT_FLOAT_EQ(f.s.difficultySlider->value(), c.wantDifficulty);
  EXPECT_EQ(f.s.difficultyText->text(), c.wantName);
  EXPECT_FLOAT_EQ(flow.duration, c.duration);
  EXPECT_FLOAT_EQ(f.s.durationSlider->value(), c.duration);
  EXPECT_EQ(f.s.durationText->text(), c.wantDuration);
  EXPECT_EQ(flow.enableInstructions, c.wantInstructions);
  EXPECT_EQ(f.s.instructionsToggle->isOn(), c.wantInstructions);
  // A stored value out of range is clamped and stored clamped.
  EXPECT_FLOAT_EQ(f.store().GetFloat("difficulty"), c.wantDifficulty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPreferences,
    ::testing::Values(Stored{"easy_short_off", 0, 5, 0, 0, false, "Easy", "05 minutes"},
                      Stored{"hard_unlimited_on", 1, 31, 1, 1, true, "Hard", "\xE2\x88\x9E minutes"},
                      Stored{"any_positive_is_on", 0.5f, 30, 2, 0.5f, true, "Medium", "30 minutes"},
                      Stored{"negative_is_off", 0.5f, 10, -1, 0.5f, false, "Medium", "10 minutes"},
                      Stored{"out_of_range", 1.7f, 10, 1, 1, true, "Hard", "10 minutes"}),
    [](const auto& info) { return std::string(info.param.what); });

struct DurationCase {
  float minutes;
  const char* shown;  // before the minutes word
  bool useDuration;
};

TEST(UIFlowSettings, DurationTextsAndTheUnlimitedSetting) {
  FlowFixture f;
  // Fractions reach the handler only from a slider without whole-number steps.
  f.s.durationSlider->wholeNumbers = false;
  f.Start();
  UIFlow& flow = *f.s.flow;
  const DurationCase cases[] = {
      {31, "\xE2\x88\x9E", false}, {30, "30", true},    {5, "05", true},     {1, "01", true},
      {10.5f, "10", true},         {11.5f, "12", true}, {30.9f, "31", true},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.minutes);
    flow.OnDurationChange(c.minutes);
    EXPECT_EQ(flow.useDuration, c.useDuration);
    EXPECT_EQ(f.s.durationText->text(), std::string(c.shown) + " minutes");
    EXPECT_EQ(f.s.durationText2->text(), f.s.durationText->text());
    EXPECT_FLOAT_EQ(f.store().GetFloat("duration"), c.minutes);
  }
}

TEST(UIFlowSettings, TheSliderCallingBackWritesNothingTheSecondTime) {
  FlowFixture f;
  f.Start();
  UIFlow& flow = *f.s.flow;

  // 1.7 is clamped to 1, stored, shown as the last preset, and the slider follows.
  flow.OnDifficultyChange(1.7f);
  EXPECT_FLOAT_EQ(flow.difficulty, 1);
  EXPECT_FLOAT_EQ(f.store().GetFloat("difficulty", -1), 1);
  EXPECT_FLOAT_EQ(f.s.difficultySlider->value(), 1);
  EXPECT_EQ(f.s.difficultyText->text(), "Hard");
  EXPECT_FLOAT_EQ(f.s.sensor->maxSpeed, 6);
  // A second call with the same value writes nothing: the deleted key stays away.
  f.store().DeleteKey("difficulty");
  flow.OnDifficultyChange(1);
  EXPECT_FALSE(f.store().HasKey("difficulty"));
  EXPECT_EQ(f.s.difficultyText->text(), "Hard");

  // The slider moved by the user runs the same path.
  f.s.difficultySlider->SetValue(0);
  EXPECT_FLOAT_EQ(f.store().GetFloat("difficulty", -1), 0);
  EXPECT_EQ(f.s.difficultyText->text(), "Easy");
  EXPECT_FLOAT_EQ(f.s.sensor->maxSpeed, 14);

  // A NaN is no change at all.
  f.store().DeleteKey("difficulty");
  flow.OnDifficultyChange(std::nanf(""));
  EXPECT_FALSE(f.store().HasKey("difficulty"));
  EXPECT_FLOAT_EQ(flow.difficulty, 0);

  f.s.durationSlider->SetValue(31);
  EXPECT_FALSE(flow.useDuration);
  EXPECT_EQ(f.s.durationText->text(), kInfinity + " minutes");
  f.store().DeleteKey("duration");
  flow.OnDurationChange(31);
  EXPECT_FALSE(f.store().HasKey("duration"));

  f.s.instructionsToggle->SetIsOn(false);
  EXPECT_FALSE(flow.enableInstructions);
  EXPECT_EQ(f.store().GetInt("instructions", -1), 0);
  f.store().DeleteKey("instructions");
  flow.OnInstructionsChange(false);
  EXPECT_FALSE(f.store().HasKey("instructions"));
  flow.OnInstructionsChange(true);
  EXPECT_EQ(f.store().GetInt("instructions", -1), 1);
  EXPECT_TRUE(f.s.instructionsToggle->isOn());
}

TEST(UIFlowSettings, ShowStatsTwiceSendsOneMenuOpenAndReturns) {
  FlowFixture f;
  f.Start();
  UIFlow& flow = *f.s.flow;
  flow.OnShowStats();
  EXPECT_TRUE(flow.showingStats());
  EXPECT_EQ(f.Count("menu_open"), 1);
  flow.OnShowStats();
  EXPECT_EQ(f.Count("menu_open"), 1);
  EXPECT_FALSE(flow.showingStats());
  // The arrow button carries it in the scene.
  f.s.statsButton->Press();
  EXPECT_EQ(f.Count("menu_open"), 2);
  flow.OnShowMenu();
  EXPECT_FALSE(flow.showingStats());
  EXPECT_EQ(f.Count("menu_open"), 2);
}

TEST(UIFlowSettings, ClearedStoreStartsTheNextActivationFromTheDefaults) {
  FlowFixture f;
  f.Start();
  UIFlow& flow = *f.s.flow;
  flow.OnDifficultyChange(0);
  flow.OnDurationChange(20);
  flow.OnInstructionsChange(false);
  f.store().SetFloat("totalTime", 100);
  f.store().SetString("Profile.email", "someone@example.com");
  flow.ClearStoredSettings();
  EXPECT_TRUE(f.store().values().empty());
  // The running screen keeps what it shows.
  EXPECT_FLOAT_EQ(flow.difficulty, 0);
  EXPECT_FLOAT_EQ(flow.duration, 20);
  EXPECT_EQ(f.s.durationText->text(), "20 minutes");
  EXPECT_FALSE(flow.enableInstructions);

  // The next scene of the same engine (same store) starts from the defaults.
  f.s = BuildFlowScene(f.engine->CreateEmptyScene());
  f.Start();
  EXPECT_FLOAT_EQ(f.s.flow->difficulty, 0.5f);
  EXPECT_FLOAT_EQ(f.s.flow->duration, 10);
  EXPECT_TRUE(f.s.flow->enableInstructions);
  EXPECT_TRUE(f.store().values().empty());
}

TEST(UIFlowSettings, TheLoadedLanguageRenamesTheDifficultyAndTheMinutes) {
  FlowFixture f({}, nullptr, SystemLanguage::German);
  f.engine->ActivateScene();
  // Before the file arrives the ids stand for their texts.
  EXPECT_EQ(f.s.durationText->text(), "10 id_minutes");
  EXPECT_EQ(f.s.difficultyText->text(), "id_difficulty_medium");
  for (int i = 0; i < 3; ++i) f.Frame();
  EXPECT_EQ(f.s.durationText->text(), "10 Minuten");
  EXPECT_EQ(f.s.durationText2->text(), "10 Minuten");
  EXPECT_EQ(f.s.difficultyText->text(), f.s.loc->GetString("id_difficulty_medium"));
  EXPECT_NE(f.s.difficultyText->text(), "id_difficulty_medium");
  EXPECT_TRUE(f.store().values().empty());
}

}  // namespace
}  // namespace lull::testing
