// The simulator's contract: a scenario runs to the same report every time; a scenario it cannot run
// fails with one line naming the place and the problem, and `lull sim` exits 2 on it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"
#include "tests/testing/program_home.h"

namespace lull {
namespace {

// Hands the runner the program's whole scene list, so a scenario may name a scene such as
// "sandbox". Without LULL_ASSETS_DIR the assets path is relative to the working directory; the
// null check matters because a std::string cannot be assigned a null pointer.
ScenarioOptions Options() {
  ScenarioOptions o;
  o.scenes = ProgramScenes();
  const char* a = std::getenv("LULL_ASSETS_DIR");
  o.assetsRoot = a ? a : "assets";
  return o;
}

// Store entries are pairs of type name and value. The object is switched off only after the
// snapshot, so "after" and the final state must disagree about it.
const char* kPressMoveRelease = R"({
  "scene": "sandbox",
  "screen": {"width": 1080, "height": 1920, "dpi": 440},
  "store": {"count": ["int", 3], "totalTime": ["float", 42.5], "Profile.email": ["string", "a@b.co"]},
  "set": {"Main Camera:Camera.fieldOfView": 40},
  "steps": [{"press": [540, 960]}, {"move": [540, 400], "seconds": 3}, {"release": true},
            {"wait": 0.5}, {"snapshot": "after"},
            {"set": {"Main Camera:SceneObject.active": false}}, {"wait": 0.1}]
})";

TEST(SimulatorTest, APressMoveAndReleaseRunsToTheSameReportEveryTime) {
  ScenarioResult a = RunScenario(kPressMoveRelease, Options());
  ASSERT_TRUE(a.ok) << a.error;
  ScenarioResult b = RunScenario(kPressMoveRelease, Options());
  ASSERT_TRUE(b.ok) << b.error;
  // Comparing the serialized text covers the entire report, including values the checks below
  // never look at.
  EXPECT_EQ(a.report.dump(), b.report.dump());

  const auto& r = a.report;
  // At 60 frames a second the 3 s move takes 180 frames, the 0.5 s wait 30 and the 0.1 s wait 6,
  // 216 in all. The press, release, snapshot and set steps add none.
  EXPECT_EQ(r["frames"], 60 * 3 + 30 + 6);
  for (const char* key : {"analytics", "log", "crash_reports", "health_writes", "store", "snapshots", "final"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_EQ(r["store"]["count"], nlohmann::json::array({"int", 3}));
  EXPECT_EQ(r["store"]["totalTime"], nlohmann::json::array({"float", 42.5}));
  EXPECT_EQ(r["store"]["Profile.email"], nlohmann::json::array({"string", "a@b.co"}));
  const auto& cam = r["snapshots"]["after"]["Main Camera"];
  // This value comes from the scenario's top-level "set", so it shows the setting was applied and
  // still held after the steps.
  EXPECT_EQ(cam["Camera"]["fieldOfView"], 40);
  EXPECT_EQ(cam["Camera"]["enabled"], true);
  EXPECT_EQ(cam["SceneObject"]["active"], true);
  EXPECT_EQ(r["final"]["Main Camera"]["SceneObject"]["active"], false);
}

TEST(SimulatorTest, AScenarioItCannotRunNamesThePlaceAndTheProblem) {
  struct Case {
    const char* scenario;
    const char* expected;  // the start of the one-line error
  };
  // Step indices count from zero: in the "jump" case the valid wait is steps[0], so the error
  // names steps[1]. Cases without a "scene" rely on the default scene having a Main Camera with a
  // Camera, and no Light.
  const Case cases[] = {
      {"{\"steps\": [", "scenario: not valid JSON"},
      {"[1, 2]", "scenario: expects a JSON object"},
      {R"({"scnee": "sandbox"})", "scnee: unknown key"},
      {R"({"scene": "nowhere"})", "scene: unknown scene"},
      {R"({"steps": [{"wait": 1}, {"jump": 2}]})", "steps[1]: unknown step 'jump'"},
      {R"({"steps": [{"wait": -1}]})", "steps[0].wait: expects a number of seconds >= 0"},
      {R"({"steps": [{"press": [1]}]})", "steps[0].press: expects [x, y]"},
      {R"({"steps": [{"move": [1, 2]}]})", "steps[0]: a move needs \"seconds\""},
      {R"({"steps": [{"move": [1, 2], "seconds": 1}]})", "steps[0]: a move needs a pressed finger"},
      {R"({"steps": [{"key": "enter", "down": true}]})", "steps[0].key: expects \"space\" or \"escape\""},
      {R"({"set": {"Nobody:Camera.fieldOfView": 1}})",
       "set[\"Nobody:Camera.fieldOfView\"]: no object at path 'Nobody'"},
      {R"({"set": {"Main Camera:Camera.zoom": 1}})", "set[\"Main Camera:Camera.zoom\"]: Camera has no field 'zoom'"},
      {R"({"set": {"Main Camera:Camera.fieldOfView": "wide"}})",
       "set[\"Main Camera:Camera.fieldOfView\"]: 'Main Camera:Camera.fieldOfView' expects a number"},
      {R"({"set": {"*:Light.range": 1}})", "set[\"*:Light.range\"]: no object carries a Light"},
      {R"({"steps": [{"call": "Main Camera:Camera.Explode"}]})", "steps[0]: Camera has no handler 'Explode'"},
      {R"({"store": {"count": ["int", "three"]}})", "store[\"count\"]: a value of type \"int\" cannot be \"three\""},
      {R"({"start_utc": "yesterday"})", "start_utc: expects a UTC time"},
      {R"({"http": {"https://x.test/": {"status": "ok"}}})", "http[\"https://x.test/\"]: expects"},
  };
  for (const Case& c : cases) {
    ScenarioResult r = RunScenario(c.scenario, Options());
    EXPECT_FALSE(r.ok) << c.scenario;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the expected text may stop early, as the "http" case does.
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << c.scenario << "\n  gave: " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(SimulatorTest, TheProgramExitsWithTwoAndOneLineOnABadScenario) {
  const testing::ScratchDir dir("bad-scenario");
  const testing::ProgramHome home;
  std::string path = dir.file("bad_scenario.json").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(path) << R"({"steps": [{"jump": 1}]})";
  // popen captures only standard output, so standard error is merged in; the exact comparison
  // below then also fails on any extra line.
  std::string cmd = home.ShellPrefix() + LULL_BINARY + " sim " + path + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = pclose(p);
  // An exit code is meaningful only after a normal exit, so a death by signal stops the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(out, path + ": steps[0]: unknown step 'jump'\n");
}

}  // namespace
}  // namespace lull
