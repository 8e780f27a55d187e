// Shared by the app tests that run scenario files of tests/scenarios/ through the simulator.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"

namespace lull::testing_app {

inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

inline nlohmann::json Scenario(const std::string& name) {
  std::ifstream f(Env("LULL_SOURCE_DIR", ".") + "/tests/scenarios/" + name + ".json");
  std::stringstream ss;
  ss << f.rdbuf();
  return nlohmann::json::parse(ss.str());
}

// Runs a scenario on the program's scenes; a scenario that cannot run fails the calling test.
inline nlohmann::json Simulate(const nlohmann::json& scenario) {
  ScenarioOptions opt;
  opt.scenes = ProgramScenes();
  opt.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
  ScenarioResult r = RunScenario(scenario.dump(), opt);
  EXPECT_TRUE(r.ok) << r.error;
  return r.report;
}

}  // namespace lull::testing_app
