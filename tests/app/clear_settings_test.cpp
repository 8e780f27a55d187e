// Clearing the stored settings on the statistics page: it asks once more (a second tap within a few
// seconds, the button saying what will go), a single stray tap clears nothing, and once cleared the
// page shows the cleared figures at once.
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
    const char* asking = "Erase all stats and settings?";
    EXPECT_EQ(r.report["snapshots"]["asking"][label]["Text"]["text"], asking)
        << "the first tap says what the next one erases";
    EXPECT_EQ(r.report["final"][label]["Text"]["text"], c.askingAtTheEnd ? asking : "Clear all data");
    EXPECT_EQ(r.report["store"].empty(), c.cleared) << r.report["store"].dump();
  }
}

}  // namespace
}  // namespace lull
