// The simulator's report quotes text from outside: stored values, names of things, a shipped
// folder whose name is not UTF-8. The report must always be writable as JSON, whatever it quotes.
#include "platform/headless/scenario_runner.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/scene.h"
#include "platform/text/utf8_repair.h"

namespace lull {
namespace {

TEST(ScenarioReportTextTest, TextThatIsNotUtf8IsRepairedInEveryPartOfTheReport) {
  ScenarioOptions options;
  options.assetsRoot = "/nonexistent/assets-\xe9t\xe9";
  options.scenes = {{"bytes", [](Scene& scene) { scene.CreateObject("Caf\xc3").tag = "tag \xff"; }}};
  options.prepareEngine = [](Engine& engine, const nlohmann::json&) {
    engine.settings().SetString("Profile.\xfe", "a\xff@b.co");
    engine.log().Write("line \xff");
  };
  ScenarioResult result = RunScenario(R"({"steps": [{"wait": 0.05}, {"snapshot": "s"}]})", options);
  ASSERT_TRUE(result.ok) << result.error;

  std::string written;
  ASSERT_NO_THROW(written = result.report.dump(2));
  EXPECT_TRUE(IsValidUtf8(written));
  const nlohmann::json& r = result.report;
  EXPECT_EQ(r.at("store").at("Profile.\uFFFD"), nlohmann::json::array({"string", "a\uFFFD@b.co"}));
  EXPECT_EQ(r.at("final").at("Caf\uFFFD").at("SceneObject").at("tag"), "tag \uFFFD");
  EXPECT_EQ(r.at("snapshots").at("s").at("Caf\uFFFD").at("SceneObject").at("tag"), "tag \uFFFD");
  bool logged = false;
  for (const nlohmann::json& line : r.at("log")) logged = logged || line.at("line") == "line \uFFFD";
  EXPECT_TRUE(logged) << r.at("log").dump();
}

}  // namespace
}  // namespace lull
