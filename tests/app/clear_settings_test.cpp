// Clearing the stored settings on the statistics page shows the cleared figures at once.
#include <gtest/gtest.h>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"

namespace lull {
namespace {

// Seeds the store with a count of 3 and a total of 100 seconds, snapshots the scene, calls the
// clear handler and compares the same two table texts before and after. The final report comes
// only 0.1 seconds after the call, so a late refresh would fail.
TEST(ClearSettingsTest, TheStatisticsPageShowsTheClearedFiguresAtOnce) {
  ScenarioOptions opt;
  opt.scenes = ProgramScenes();
  opt.assetsRoot = std::getenv("LULL_ASSETS_DIR");
  ScenarioResult r = RunScenario(R"({
    "scene": "exercise",
    "store": {"count": ["int", 3], "totalTime": ["float", 100]},
    "steps": [{"wait": 2}, {"snapshot": "before"}, {"call": "*:UIFlow.ClearStoredSettings"}, {"wait": 0.1}]
  })", opt);
  ASSERT_TRUE(r.ok) << r.error;
  const char* count = "Canvas/Scroll View/Content/Stats Page/Table/Values/Count";
  const char* total = "Canvas/Scroll View/Content/Stats Page/Table/Values/Total";
  EXPECT_EQ(r.report["snapshots"]["before"][count]["Text"]["text"], "3");
  // 100 seconds are 1 minute and 40 seconds.
  EXPECT_EQ(r.report["snapshots"]["before"][total]["Text"]["text"], "00:01:40");
  EXPECT_EQ(r.report["final"][count]["Text"]["text"], "0");
  EXPECT_EQ(r.report["final"][total]["Text"]["text"], "00:00:00");
  EXPECT_TRUE(r.report["store"].empty());
}

}  // namespace
}  // namespace lull
