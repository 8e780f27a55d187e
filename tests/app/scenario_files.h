// Shared by the app tests: scenario files of tests/scenarios/ run through the simulator, and the
// real program run from the command line.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"
#include "tests/testing/program_home.h"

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

#ifdef LULL_BINARY
// Runs the real program with `args` (through the shell) in a home of its own, removed afterwards; its
// exit status (−1 when it did not exit) and everything it wrote to stdout and stderr.
inline std::pair<int, std::string> RunProgram(const std::string& args) {
  const testing::ProgramHome home;
  const std::string cmd = home.ShellPrefix() + LULL_BINARY + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
#endif

}  // namespace lull::testing_app
