// The scenario reader refuses, with one line naming the place, every file it cannot play as written:
// numbers that overflow on the way in, nesting that overflows the stack, durations and positions that
// would stall the player or turn the exercise's arithmetic into infinities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/scenario_player.h"
#include "platform/headless/scenario_runner.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

// Feeds scenario JSON to the reader by three routes and checks both sides of its limits.
// RunScenario takes a whole text and reports a refusal through ok and error in its result, while
// the ScenarioPlayer constructor takes already parsed steps and ScenarioPlayer::Read takes a text,
// both refusing by throwing ScenarioError. The runs share a program whose single scene builds
// nothing, so the outcome depends on the scenario text alone. Refusals are compared by their
// wording, so rewording an error in the reader means changing the table here too.
ScenarioOptions EmptyProgram() {
  ScenarioOptions o;
  o.scenes = {{"empty", [](Scene&) {}}};
  return o;
}

// A store value nested `depth` arrays deep.
std::string DeepStoreValue(int depth) {
  // The brackets balance, so the text is valid JSON at any depth and can be refused for its
  // nesting alone, not for its syntax.
  return R"({"store": {"x": ["string", )" + std::string(depth, '[') + std::string(depth, ']') + "]}}";
}

TEST(ScenarioPlayerTest, AHostileScenarioIsRefusedWithOneLineNamingThePlace) {
  struct Case {
    std::string scenario;
    std::string expected;  // the whole error, or its start when it ends in "..."
  };
  // The arrays of DeepStoreValue open at store["x"][1]; the 33rd level is refused.
  const std::string deepPlace = "store[\"x\"][1]" + [] {
    // The root object, "store" and the array of "x" are levels 1 to 3, so the array at
    // store["x"][1] is level 4. Level 33 lies 29 arrays further in, hence 29 times "[0]".
    std::string s;
    for (int i = 0; i < 29; ++i) s += "[0]";
    return s;
  }();
  // Several values are picked because a narrowing conversion would hide them: 4294967356 is 2^32 +
  // 60 and would wrap to a plausible 60 fps, 4294967297 would wrap to 1 finger, and 1e39 fits a
  // double but not a float. The waits of 3000 s and 700 s each pass alone and fail only as a sum
  // of 3700 s, reported at the step that crosses the limit.
  const Case cases[] = {
      {R"({"steps": [{"wait": 1e400}]})", "steps[0].wait: number 1e400 is beyond the range of a double"},
      {R"({"steps": [{"wait": -1e400}]})", "steps[0].wait: number -1e400 is beyond the range of a double"},
      {R"({"store": {"x": ["float", 1e309]}})", "store[\"x\"][1]: number 1e309 is beyond the range of a double"},
      {R"({"http": {"https://x.test/": {"status": 1e999}}})",
       "http[\"https://x.test/\"].status: number 1e999 is beyond the range of a double"},
      {DeepStoreValue(100000), deepPlace + ": arrays and objects nest more than 32 deep"},
      {R"({"store": {"x": ["float", 1e39]}})", "store[\"x\"][1]: number 1e39 is beyond the range of a float"},
      {R"({"set": {"Main Camera:Camera.fieldOfView": -4e38}})",
       "set[\"Main Camera:Camera.fieldOfView\"]: number -4e38 is beyond the range of a float"},
      {R"({"store": {"n": ["int", 9223372036854775807]}})",
       "store[\"n\"][1]: whole number 9223372036854775807 is beyond..."},
      {R"({"store": {"n": ["int", -2147483649]}})", "store[\"n\"][1]: whole number -2147483649 is beyond..."},
      {R"({"fps": 4294967356})", "fps: whole number 4294967356 is beyond..."},
      {R"({"steps": [{"fingers": 4294967297}]})", "steps[0].fingers: whole number 4294967297 is beyond..."},
      {R"({"steps": [{"wait": 1e10}]})", "steps[0].wait: expects a number of seconds >= 0, at most 3600"},
      {R"({"steps": [{"wait": 3e7}]})", "steps[0].wait: expects a number of seconds >= 0, at most 3600"},
      {R"({"steps": [{"press": [1, 1]}, {"move": [2, 2], "seconds": 1e10}]})",
       "steps[1].seconds: expects a number of seconds >= 0, at most 3600"},
      {R"({"steps": [{"wait": 3000}, {"press": [1, 1]}, {"move": [2, 2], "seconds": 700}]})",
       "steps[2].seconds: the scenario's waits and moves together last more than 3600 s"},
      {R"({"screen": {"width": 1e10}})", "screen.width: expects a number of pixels from 1 to 16384"},
      {R"({"screen": {"height": 0.5}})", "screen.height: expects a number of pixels from 1 to 16384"},
      {R"({"screen": {"dpi": 1e30}})", "screen.dpi: expects at most 10000 dots per inch"},
      {R"({"steps": [{"press": [1e38, 1e38]}]})", "steps[0].press: expects [x, y] within +-100000 screen pixels"},
      {R"({"steps": [{"press": [0, 0]}, {"move": [-3e5, 0], "seconds": 1}]})",
       "steps[1].move: expects [x, y] within +-100000 screen pixels"},
      {R"({"steps": [{"motion": {"gravity": [0, 1e30, 0]}}]})",
       "steps[0].motion.gravity: expects [x, y, z] within +-1000"},
      {"{\"sce\\nne\": 1}", "sce\\x0ane: unknown key"},
      {R"({"store": {"a\nb": ["int", "x"]}})", "store[\"a\\nb\"]: a value of type \"int\" cannot be \"x\""},
      // The diary's additions: the wall-clock step, the user's zone and a seeded diary.
      {R"({"steps": [{"utc": "tomorrow"}]})", "steps[0].utc: expects a UTC time such as \"2026-01-02T08:00:00Z\""},
      {R"({"steps": [{"utc": "2026-01-02T08:00:00Z", "wait": 1}]})", "steps[0]: unexpected key 'utc'"},
      {R"({"utc_offset_minutes": 1500})", "utc_offset_minutes: expects a whole number of minutes from -1080 to 1080"},
      {R"({"can_vibrate": 1})", "can_vibrate: expects true or false"},
      {R"({"diary": {}})", "diary: expects an array of sessions as a diary export holds them"},
      {R"({"diary": [{"start": "2026-01-01T08:00:00Z"}]})", "diary: sessions[0]: lacks \"end\""},
  };
  for (const Case& c : cases) {
    ScenarioResult r = RunScenario(c.scenario, EmptyProgram());
    // The deeply nested case is over 200,000 characters long, so failure messages show just the
    // start.
    const std::string shown = c.scenario.substr(0, 120);
    EXPECT_FALSE(r.ok) << shown;
    if (c.expected.ends_with("...")) {
      // rfind with position 0 can match only at the very start, so a result of 0 means the error
      // begins with the expected text once its three dots are cut off.
      EXPECT_EQ(r.error.rfind(c.expected.substr(0, c.expected.size() - 3), 0), 0u) << shown << "\n  gave: " << r.error;
    } else {
      EXPECT_EQ(r.error, c.expected) << shown;
    }
    // One case has a line break inside a key, which must come out escaped for the error to stay on
    // one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(ScenarioPlayerTest, TheTotalIsTheSumOfTheSecondsAsWritten) {
  auto steps = [](int n, const char* wait) {
    std::string s = "[";
    // The number is spliced in as text, so its rounding happens in the JSON parser, as it would
    // for a scenario file.
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "{\"wait\": " + wait + "}";
    return nlohmann::json::parse(s + "]");
  };
  struct Case {
    int n;
    const char* wait;
    bool accepted;
  };
  // Ten times 0.1 s is a second however the values are rounded on the way in.
  const Case cases[] = {
      {36000, "0.1", true}, {36001, "0.1", false}, {3, "1200", true}, {7200, "0.5", true}, {3600, "1.000001", false}};
  // 36000 waits of 0.1 s make exactly 3600 s and must pass, though 0.1 has no exact binary form
  // and as a float lies slightly above 0.1. The slack for rounding has to stay small: 3600 waits
  // of 1.000001 s exceed the limit by just 0.0036 s and must fail.
  for (const Case& c : cases) {
    bool accepted = true;
    try {
      // The total is checked during construction, so no frame needs to be played.
      ScenarioPlayer player(steps(c.n, c.wait));
    } catch (const ScenarioError& e) {
      accepted = false;
      // Each wait is within the limit for a single step, so the refusal must be the one about the
      // total.
      EXPECT_NE(std::string(e.what()).find("more than 3600 s"), std::string::npos) << e.what();
    }
    EXPECT_EQ(accepted, c.accepted) << c.n << " waits of " << c.wait;
  }
}

TEST(ScenarioPlayerTest, ValuesAtTheBoundsStillPlay) {
  const char* scenario = R"({
    "screen": {"width": 16384, "height": 1, "dpi": 10000},
    "fps": 10,
    "store": {"lo": ["int", -2147483648], "hi": ["int", 2147483647], "big": ["float", 3.4e38]},
    "steps": [{"press": [-100000, 100000]}, {"move": [100000, -100000], "seconds": 1},
              {"motion": {"gravity": [-1000, 0, 1000]}}, {"wait": 3599}, {"fingers": 5}]
  })";
  ScenarioResult r = RunScenario(scenario, EmptyProgram());
  ASSERT_TRUE(r.ok) << r.error;
  // The move of 1 s and the wait of 3599 s fill the allowed 3600 s, which at 10 fps gives 36000
  // frames; the press, motion and fingers steps add none.
  EXPECT_EQ(r.report["frames"], 36000);
  EXPECT_EQ(r.report["store"]["lo"], nlohmann::json::array({"int", -2147483648}));
  EXPECT_EQ(r.report["store"]["hi"], nlohmann::json::array({"int", 2147483647}));
}

TEST(ScenarioPlayerTest, EveryShippedScenarioReads) {
  const std::filesystem::path dir = std::filesystem::path(LULL_SOURCE_TREE) / "tests" / "scenarios";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Subfolders are not searched, and the extension must match in case.
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    try {
      ScenarioPlayer::Read(ss.str());
    } catch (const ScenarioError& e) {
      // A non-fatal failure lets the loop go on, so one run lists each scenario that is refused.
      ADD_FAILURE() << entry.path() << ": " << e.what();
    }
  }
  // Without this check a folder holding no scenarios would pass with nothing read.
  EXPECT_GT(files, 0) << dir;
}

}  // namespace
}  // namespace lull
