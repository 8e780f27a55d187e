// The whole screen driven by the simulator from tests/scenarios/screen_flow.json on the flow scene:
// the menu fades out on touch, the hint names the pause length, a too-fast stretch after the first
// ten seconds shows the fast hint (reported once), the finger lifts, the menu returns and the
// session is stored; the statistics page is reached by a drag and left by the back key; a last
// back key on the menu quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/scenario_runner.h"
#include "platform/ui/ui_system.h"
#include "tests/ui/flow_scene.h"

namespace lull::testing {
namespace {

using nlohmann::json;

std::string ReadScenario() {
  // The source tree: named by the environment, else the folder around the shipped assets.
  const char* src = std::getenv("LULL_SOURCE_DIR");
  const std::filesystem::path root =
      src ? std::filesystem::path(src) : std::filesystem::path(AssetsDir()).parent_path();
  std::ifstream in(root / "tests/scenarios/screen_flow.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScenarioResult RunScreenFlow() {
  ScenarioOptions opt;
  opt.scenes = {{"flow_test", [](Scene& s) { BuildFlowScene(s); }}};
  opt.assetsRoot = AssetsDir();
  opt.screenCenterOf = [](SceneObject& o) -> std::optional<Vec2> { return UiSystem::ScreenCenterOf(o); };
  return RunScenario(ReadScenario(), opt);
}

int Events(const json& report, const std::string& name, const std::string& type = {}) {
  int n = 0;
  for (const json& e : report["analytics"])
    if (e["event"] == name && (type.empty() || e["props"].value("type", "") == type)) ++n;
  return n;
}

bool Logged(const json& report, const std::string& line) {
  for (const json& l : report["log"])
    if (l["line"] == line) return true;
  return false;
}

class ScreenFlowScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { result_ = new ScenarioResult(RunScreenFlow()); }
  static void TearDownTestSuite() {
    delete result_;
    result_ = nullptr;
  }
  const json& report() const { return result_->report; }
  const json& flow(const char* snapshot) const { return report()["snapshots"][snapshot]["Canvas/Hint"]["UIFlow"]; }
  const json& at(const char* snapshot, const char* path, const char* cls) const {
    return report()["snapshots"][snapshot][path][cls];
  }

  static ScenarioResult* result_;
};
ScenarioResult* ScreenFlowScenario::result_ = nullptr;

TEST_F(ScreenFlowScenario, Runs) { ASSERT_TRUE(result_->ok) << result_->error; }

TEST_F(ScreenFlowScenario, MenuFadesOutOnTouchAndTheHintNamesThePauseLength) {
  ASSERT_TRUE(result_->ok) << result_->error;
  EXPECT_EQ(flow("menu")["menuAlpha"], 1);
  EXPECT_EQ(flow("menu")["showingMenu"], true);
  EXPECT_EQ(at("menu", "Canvas/Scroll/Content/Intro", "SceneObject")["active"], true);

  EXPECT_EQ(flow("menu_gone")["menuAlpha"], 0);
  EXPECT_EQ(at("menu_gone", "Canvas/Scroll/Content/Intro", "SceneObject")["active"], false);

  EXPECT_EQ(flow("pause_length")["hint"], "This pause is 10 minutes long");
  EXPECT_EQ(flow("pause_length")["fade"], 1);
  EXPECT_EQ(at("pause_length", "Canvas/Instructions", "UIIntstructions")["text"], "Now move it slowly and evenly");
}

TEST_F(ScreenFlowScenario, TooFastAfterTheFirstTenSecondsShowsTheFastHintOnce) {
  ASSERT_TRUE(result_->ok) << result_->error;
  const json& sensor = at("too_fast", "Canvas/Sensor", "TouchSensor");
  EXPECT_GT(sensor["currentTime"].get<float>(), 10);
  EXPECT_EQ(sensor["isTooFast"], true);
  EXPECT_EQ(flow("too_fast")["hint"], "A little slower");
  EXPECT_EQ(Events(report(), "distraction", "to_fast"), 1);
  EXPECT_EQ(Events(report(), "distraction", "stopped"), 0);
}

TEST_F(ScreenFlowScenario, LiftedTheMenuComesBackAndTheSessionIsStored) {
  ASSERT_TRUE(result_->ok) << result_->error;
  EXPECT_EQ(flow("lifted")["menuAlpha"], 0) << "within the lift timeout";
  EXPECT_EQ(flow("menu_back")["menuAlpha"], 1);
  EXPECT_GE(Events(report(), "distraction", "lifted_finger"), 1);
  EXPECT_GE(Events(report(), "session_start"), 1);
  EXPECT_TRUE(Logged(report(), "Session Saved!"));
  EXPECT_EQ(report()["store"]["count"], json::array({"int", 1}));
  const float stored = report()["store"]["totalTime"][1].get<float>();
  EXPECT_GT(stored, 15);
  EXPECT_LT(stored, 18);
  // The preferences were never changed, so never written.
  EXPECT_FALSE(report()["store"].contains("difficulty"));
  EXPECT_FALSE(report()["store"].contains("duration"));
}

TEST_F(ScreenFlowScenario, StatisticsPageByDragAndBackByTheBackKey) {
  ASSERT_TRUE(result_->ok) << result_->error;
  EXPECT_EQ(flow("stats")["showMenu"], false);
  EXPECT_EQ(flow("stats")["showingStats"], true);
  EXPECT_NEAR(at("stats", "Canvas/Scroll", "ScrollRect")["verticalNormalizedPosition"].get<float>(), kStatsRest, 1e-3f);
  EXPECT_EQ(Events(report(), "menu_open"), 0) << "a drag is not the button";

  EXPECT_TRUE(Logged(report(), "Show Menu"));
  EXPECT_EQ(flow("menu_again")["showMenu"], true);
  EXPECT_EQ(flow("menu_again")["showingStats"], false);
  EXPECT_NEAR(at("menu_again", "Canvas/Scroll", "ScrollRect")["verticalNormalizedPosition"].get<float>(), 1, 1e-3f);

  // The last back key, on the menu without a session, quits.
  EXPECT_TRUE(Logged(report(), "Quit"));
  EXPECT_FALSE(Logged(report(), "Return to menu"));
}

}  // namespace
}  // namespace lull::testing
