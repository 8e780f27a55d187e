// Clearing the stored settings on the statistics page: it asks once more (a second tap within a few
// seconds, the button saying what will go), a single stray tap clears nothing, and once cleared the
// page shows the cleared figures at once, glides back to the top of the statistics and says so
// for a few seconds; the button looks unlike the others.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"

namespace lull {
namespace {

ScenarioResult RunExercise(const std::string& scenario) {
  ScenarioOptions opt;
  opt.scenes = ProgramScenes();
  opt.assetsRoot = std::getenv("LULL_ASSETS_DIR");
  return RunScenario(scenario, opt);
}

TEST(ClearSettingsTest, TheStatisticsPageShowsTheClearedFiguresAtOnce) {
  ScenarioResult r = RunExercise(R"({
    "scene": "exercise",
    "store": {"count": ["int", 3], "totalTime": ["float", 100]},
    "steps": [{"wait": 2}, {"snapshot": "before"}, {"call": "*:UIFlow.ClearStoredSettings"}, {"wait": 0.1}]
  })");
  ASSERT_TRUE(r.ok) << r.error;
  const char* count = "Canvas/Scroll View/Content/Stats Page/Table/Values/Count";
  const char* total = "Canvas/Scroll View/Content/Stats Page/Table/Values/Total";
  EXPECT_EQ(r.report["snapshots"]["before"][count]["Text"]["text"], "3");
  EXPECT_EQ(r.report["snapshots"]["before"][total]["Text"]["text"], "00:01:40");
  EXPECT_EQ(r.report["final"][count]["Text"]["text"], "0");
  EXPECT_EQ(r.report["final"][total]["Text"]["text"], "00:00:00");
  EXPECT_TRUE(r.report["store"].empty());
}

TEST(ClearSettingsTest, TheButtonAsksOnceMoreAndASingleTapClearsNothing) {
  const std::string button = "Canvas/Scroll View/Content/Stats Page/Clear Button";
  const std::string label = button + "/Label";
  struct Case {
    const char* what;
    const char* taps;  // steps after the statistics page is up
    bool cleared;
    bool askingAtTheEnd;  // the last tap was a first one again
  };
  const Case cases[] = {
      {"one tap", R"({"tap": "B"}, {"wait": 0.3}, {"snapshot": "asking"}, {"wait": 6})", false, false},
      {"two taps in a row", R"({"tap": "B"}, {"wait": 0.3}, {"snapshot": "asking"}, {"tap": "B"}, {"wait": 0.3})", true,
       false},
      {"a second tap after the question lapsed",
       R"({"tap": "B"}, {"wait": 0.3}, {"snapshot": "asking"}, {"wait": 6}, {"tap": "B"}, {"wait": 0.3})", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string taps = c.taps;
    for (size_t at; (at = taps.find("\"B\"")) != std::string::npos;) taps.replace(at, 3, "\"" + button + "\"");
    ScenarioResult r = RunExercise(R"({
      "scene": "exercise",
      "store": {"count": ["int", 3], "totalTime": ["float", 100], "Profile.email": ["string", "calm@example.org"]},
      "steps": [{"wait": 2}, {"call": "*:UIFlow.OnShowStats"}, {"wait": 2}, )" +
                                   taps + R"(]
    })");
    ASSERT_TRUE(r.ok) << r.error;
    const char* asking = "Tap again to erase everything";
    EXPECT_EQ(r.report["snapshots"]["asking"][label]["Text"]["text"], asking)
        << "the first tap says what the next one erases";
    EXPECT_EQ(r.report["final"][label]["Text"]["text"], c.askingAtTheEnd ? asking : "Erase all data");
    EXPECT_EQ(r.report["store"].empty(), c.cleared) << r.report["store"].dump();
  }
}

TEST(ClearSettingsTest, AfterClearingThePageReturnsToTheTopOfTheStatisticsAndSaysSo) {
  const std::string page = "Canvas/Scroll View/Content/Stats Page";
  const std::string button = page + "/Clear Button";
  // Down the page to the button (the lower part of the page scrolls freely), then two taps.
  ScenarioResult r = RunExercise(R"({
    "scene": "exercise",
    "screen": {"width": 1080, "height": 1920},
    "store": {"count": ["int", 3], "totalTime": ["float", 100]},
    "diary": [{"start": "2027-01-04T10:00:00.000Z", "end": "2027-01-04T10:05:00.000Z", "seconds": 300, "size": 80,
               "difficulty": "id_difficulty_medium", "difficulty_value": 0.5, "min_speed": 0.8, "max_speed": 6.5,
               "length_minutes": 10, "length_reached": false, "guided": true}],
    "steps": [{"wait": 2}, {"call": "*:UIFlow.OnShowStats"}, {"wait": 2}, {"snapshot": "top"},
              {"set": {"Canvas/Scroll View:ScrollRect.verticalNormalizedPosition": 0.05}}, {"wait": 0.2},
              {"snapshot": "down"},
              {"tap": ")" + button +
                                 R"("}, {"wait": 0.3}, {"tap": ")" + button + R"("}, {"wait": 0.5},
              {"snapshot": "cleared"}, {"wait": 2}, {"snapshot": "back"}, {"wait": 4}]
  })");
  ASSERT_TRUE(r.ok) << r.error;
  const auto& s = r.report["snapshots"];
  auto position = [&](const char* snap) {
    return s[snap]["Canvas/Scroll View"]["ScrollRect"]["verticalNormalizedPosition"].get<float>();
  };
  auto notice = [&](const char* snap) {
    return s[snap][page + "/Cleared Notice"]["ClearedNotice"]["shownAlpha"].get<float>();
  };
  ASSERT_LT(position("down"), position("top") - 0.1f) << "the button was reached down the page";
  EXPECT_TRUE(r.report["store"].empty());
  EXPECT_NEAR(position("back"), position("top"), 0.01f) << "back at the top of the statistics";
  EXPECT_EQ(notice("top"), 0.f);
  EXPECT_EQ(notice("cleared"), 1.f) << "the confirmation shows";
  EXPECT_EQ(r.report["final"][page + "/Cleared Notice"]["ClearedNotice"]["shownAlpha"], 0.f) << "and goes";
  EXPECT_EQ(r.report["final"][page + "/Cleared Notice"]["Text"]["text"], "All data erased.");
  // The destructive button's ground is red, unlike its neighbours'.
  const auto& clearColor = r.report["final"][button]["Image"]["color"];
  const auto& guideColor = r.report["final"][page + "/Manual Button"]["Image"]["color"];
  EXPECT_GT(clearColor[0].get<float>(), clearColor[2].get<float>() + 0.2f) << clearColor;
  EXPECT_LT(guideColor[0].get<float>(), guideColor[2].get<float>()) << guideColor;
}

}  // namespace
}  // namespace lull
