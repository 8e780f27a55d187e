// The weekly goal through the simulator: the week is the user's local Monday to Sunday, so the same
// sessions around a week's boundary count differently in two zones; the week so far in words, the
// bar, the acknowledgement said once and never a word about a week that fell short.
#include <gtest/gtest.h>

#include "tests/app/scenario_files.h"

#include <string>

#include <nlohmann/json.hpp>

namespace lull {
namespace {

using nlohmann::json;
using testing_app::Simulate;

// The goal's component and the week's panel on the statistics page; its minutes on the sheet.
constexpr const char* kGoal = "Canvas/Scroll View/Content/Stats Page";
constexpr const char* kWeek = "Canvas/Scroll View/Content/Stats Page/Weekly Goal";
constexpr const char* kGoalValue = "Canvas/More Settings/Sheet/Cards/List/Weekly Goal/Goal Row/Value";

json Session(const char* start, const char* end, double seconds) {
  return {{"start", start},
          {"end", end},
          {"seconds", seconds},
          {"size", 2},
          {"difficulty", "id_difficulty_medium"},
          {"difficulty_value", 0.5},
          {"min_speed", 1},
          {"max_speed", 10},
          {"length_minutes", 31},
          {"length_reached", false},
          {"guided", false}};
}

// Sessions on both sides of midnight between Sunday 1 and Monday 2 March 2026 (UTC), seen on the
// Monday at noon UTC in the zone `offsetMinutes` east of UTC.
json AtNoon(int offsetMinutes, json store, const char* now = "2026-03-02T12:00:00Z") {
  json sc = {{"scene", "exercise"},
             {"start_utc", now},
             {"utc_offset_minutes", offsetMinutes},
             {"store", std::move(store)},
             {"diary", json::array({Session("2026-03-01T23:30:00Z", "2026-03-01T23:50:00Z", 1200),
                                    Session("2026-03-02T00:30:00Z", "2026-03-02T00:35:00Z", 300),
                                    Session("2026-03-02T10:00:00Z", "2026-03-02T10:15:00Z", 900)})},
             {"steps", json::array({{{"wait", 1.5}}, {{"call", "*:UIFlow.OnShowStats"}}, {{"wait", 2}}})}};
  return Simulate(sc);
}

TEST(WeeklyGoal, TheWeekIsTheUsersMondayToSunday) {
  struct Case {
    int offsetMinutes;
    double weekMinutes;
    const char* words;
    bool reached;
  };
  const Case cases[] = {
      // UTC: the Sunday session is last week's.
      {0, 20, "20 of 30 minutes this week", false},
      // UTC+1: all three started on the local Monday.
      {60, 40, "40 of 30 minutes this week", true},
      // UTC−5: it is Monday 07:00 there; the first two started on the local Sunday.
      {-300, 15, "15 of 30 minutes this week", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetMinutes);
    const json r = AtNoon(c.offsetMinutes, {{"weeklyGoal", {"int", 30}}});
    const json& goal = r.at("final").at(kGoal).at("WeeklyGoal");
    EXPECT_EQ(goal.at("goalMinutes"), 30);
    EXPECT_NEAR(goal.at("weekMinutes").get<double>(), c.weekMinutes, 1e-3);
    EXPECT_EQ(goal.at("progressText"), c.words);
    EXPECT_EQ(goal.at("reached"), c.reached);
    EXPECT_EQ(r.at("final").at(kGoalValue).at("Text").at("text"), "30 minutes");
    const double fill =
        r.at("final").at(std::string(kWeek) + "/Bar/Fill").at("RectTransform").at("anchorMax").at(0).get<double>();
    EXPECT_NEAR(fill, std::min(1.0, c.weekMinutes / 30), 1e-4) << "the bar's share";
    // Reached: said, and remembered for the week (its Monday's local day number); short: nothing.
    EXPECT_EQ(goal.at("acknowledged"), c.reached ? "You have reached this week’s goal. Well done." : "");
    EXPECT_EQ(r.at("store").contains("weeklyGoalAcknowledged"), c.reached);
    if (c.reached) {
      EXPECT_EQ(r.at("store").at("weeklyGoalAcknowledged").at(1), 20514);  // 2026-03-02
    }
  }
}

TEST(WeeklyGoal, ReachingItIsAcknowledgedOnceAndAnOffGoalShowsNothing) {
  // A later run in the same week: the goal is still reached, and nothing more is said.
  const json again = AtNoon(60, {{"weeklyGoal", {"int", 30}}, {"weeklyGoalAcknowledged", {"int", 20514}}});
  const json& goal = again.at("final").at(kGoal).at("WeeklyGoal");
  EXPECT_EQ(goal.at("reached"), true);
  EXPECT_EQ(goal.at("acknowledged"), "");
  // The next week starts from nothing, and last week's reached goal is not carried over.
  const json next =
      AtNoon(60, {{"weeklyGoal", {"int", 30}}, {"weeklyGoalAcknowledged", {"int", 20514}}}, "2026-03-09T06:00:00Z");
  EXPECT_EQ(next.at("final").at(kGoal).at("WeeklyGoal").at("progressText"), "0 of 30 minutes this week");
  EXPECT_EQ(next.at("final").at(kGoal).at("WeeklyGoal").at("reached"), false);

  // Off by default: the value says so and the week's words and bar are not shown.
  const json off = AtNoon(60, json::object());
  EXPECT_EQ(off.at("final").at(kGoal).at("WeeklyGoal").at("goalMinutes"), 0);
  EXPECT_EQ(off.at("final").at(kGoalValue).at("Text").at("text"), "Off");
  EXPECT_EQ(off.at("final").at(kWeek).at("SceneObject").at("active"), false) << "the page says nothing of a goal";
  EXPECT_FALSE(off.at("store").contains("weeklyGoalAcknowledged"));
}

TEST(WeeklyGoal, TheSliderSetsTenToThreeHundredMinutesInStepsOfTen) {
  struct Case {
    json call;
    int stored;  // 0: no key
  };
  const Case cases[] = {
      {{{"call", "*:WeeklyGoal.OnGoalChange"}, {"args", json::array({6})}}, 60},
      {{{"call", "*:WeeklyGoal.OnGoalChange"}, {"args", json::array({30})}}, 300},
      {{{"call", "*:WeeklyGoal.OnGoalChange"}, {"args", json::array({0})}}, 0},
      {{{"call", "*:WeeklyGoal.SetGoalMinutes"}, {"args", json::array({5})}}, 10},
      {{{"call", "*:WeeklyGoal.SetGoalMinutes"}, {"args", json::array({1000})}}, 300},
      {{{"call", "*:WeeklyGoal.SetGoalMinutes"}, {"args", json::array({44})}}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.dump());
    json sc = {{"scene", "exercise"},
               {"start_utc", "2026-03-02T12:00:00Z"},
               {"steps", json::array({{{"wait", 0.5}}, c.call, {{"wait", 0.5}}})}};
    const json r = Simulate(sc);
    if (c.stored == 0) {
      EXPECT_FALSE(r.at("store").contains("weeklyGoal"));
    } else {
      EXPECT_EQ(r.at("store").at("weeklyGoal").at(1), c.stored);
    }
    EXPECT_EQ(r.at("final").at(kGoal).at("WeeklyGoal").at("goalMinutes"), c.stored);
  }
}

}  // namespace
}  // namespace lull
