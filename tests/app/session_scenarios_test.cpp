// Whole sessions through the simulator on the "session_test" scene: a good-pace session stored once
// (with its mindful session on the phone and none on the desktop), one too short to store, a lifted
// finger reported once, the two-finger pause easing the time scale to a stop and back, and the back
// key closing a session at once.
#include <gtest/gtest.h>

#include "tests/app/scenario_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/scene_list.h"
#include "platform/headless/scenario_runner.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

using nlohmann::json;

using testing_app::Env;
using testing_app::Scenario;
using testing_app::Simulate;

int Events(const json& report, const std::string& name, const char* type = nullptr) {
  int n = 0;
  for (const json& e : report.at("analytics"))
    if (e.at("event") == name && (!type || e.at("props").value("type", "") == type)) ++n;
  return n;
}

int Lines(const json& report, const std::string& line) {
  int n = 0;
  for (const json& l : report.at("log")) n += l.at("line") == line ? 1 : 0;
  return n;
}

double LineTime(const json& report, const std::string& line) {
  for (const json& l : report.at("log"))
    if (l.at("line") == line) return l.at("time").get<double>();
  return -1;
}

const json& Sensor(const json& view) { return view.at("Canvas/TouchSensor").at("TouchSensor"); }
const json& Pause(const json& view) { return view.at("Systems").at("PauseStats"); }

TEST(SessionScenarios, AGoodPaceSessionIsStoredOnceAndExportedOnThePhoneOnly) {
  for (const char* platform : {"iOS", "Linux"}) {
    SCOPED_TRACE(platform);
    json sc = Scenario("session_stored");
    sc["platform"] = platform;
    json r = Simulate(sc);

    const json& touching = Sensor(r.at("snapshots").at("touching"));
    EXPECT_TRUE(touching.at("isGood")) << "the strokes keep a good pace";
    EXPECT_TRUE(touching.at("isTouching"));
    EXPECT_EQ(r.at("snapshots").at("touching").at("Systems").at("UIFlow").at("menuAlpha"), 0);

    EXPECT_EQ(Lines(r, "Session Saved!"), 1);
    EXPECT_EQ(Events(r, "session_start"), 1);
    EXPECT_EQ(Events(r, "distraction", "lifted_finger"), 1);
    EXPECT_EQ(r.at("store").at("count"), json::array({"int", 1}));
    // 12 s of strokes plus the lift timeout during which the finger still counts as touching.
    const double total = r.at("store").at("totalTime").at(1).get<double>();
    EXPECT_NEAR(total, 13, 0.05);
    EXPECT_EQ(r.at("store").at("maxTime").at(1).get<double>(), total);
    EXPECT_GT(r.at("store").at("maxSize").at(1).get<double>(), 1) << "the session grew";

    const json& fin = r.at("final");
    // Just short of 13 s (the last touching frame falls before the timeout): whole seconds shown.
    EXPECT_EQ(fin.at("Canvas/Last/Value").at("Text").at("text"), "00:00:12");
    EXPECT_EQ(fin.at("Canvas/Last/Label").at("Text").at("text"), "Time");
    EXPECT_GT(fin.at("Canvas/Last").at("CanvasGroup").at("alpha").get<double>(), 0) << "the result shows";
    EXPECT_EQ(fin.at("Canvas/StatsText/Row0").at("Text").at("text"), "1");
    EXPECT_EQ(fin.at("Canvas/StatsText/Row1").at("Text").at("text"), "00:00:12");

    const json& writes = r.at("health_writes");
    if (std::string(platform) == "iOS") {
      ASSERT_EQ(writes.size(), 1u);
      // Whole seconds in the report: the interval is the counted 13 s, ending at the close on the
      // wall clock of the scenario (from its start_utc).
      double start = *ParseUtc(writes[0].at("start").get<std::string>());
      double end = *ParseUtc(writes[0].at("end").get<std::string>());
      EXPECT_NEAR(end - start, 13, 1);
      double closedAt = *ParseUtc("2026-03-01T07:30:00Z") + LineTime(r, "Session Saved!");
      EXPECT_NEAR(end, closedAt, 1);
      EXPECT_EQ(Lines(r, "Data Written!"), 1);
    } else {
      EXPECT_TRUE(writes.empty()) << "the desktop has no health store";
      EXPECT_EQ(Lines(r, "Data Written!"), 0);
    }
  }
}

TEST(SessionScenarios, AShortSessionIsNotStored) {
  json r = Simulate(Scenario("session_too_short"));
  EXPECT_EQ(Events(r, "session_start"), 1) << "every closed session reports its timed event";
  EXPECT_EQ(Lines(r, "Session Saved!"), 0);
  EXPECT_FALSE(r.at("store").contains("count"));
  EXPECT_TRUE(r.at("health_writes").empty());
  EXPECT_EQ(r.at("final").at("Canvas/Last/Value").at("Text").at("text"), "");
  EXPECT_EQ(r.at("final").at("Canvas/Last").at("CanvasGroup").at("alpha"), 0);
}

TEST(SessionScenarios, ALiftIsReportedOnceAfterTheTimeout) {
  json r = Simulate(Scenario("session_lifted_finger"));
  EXPECT_TRUE(Sensor(r.at("snapshots").at("before_timeout")).at("isTouching"));
  EXPECT_FALSE(Sensor(r.at("snapshots").at("after_timeout")).at("isTouching"));
  EXPECT_EQ(Events(r, "distraction"), 1);
  EXPECT_EQ(Events(r, "distraction", "lifted_finger"), 1);
  for (const json& e : r.at("analytics")) {
    if (e.at("event") == "distraction") {
      EXPECT_NEAR(e.at("time").get<double>(), 0.5 + 3 + 1, 0.05);
    }
  }
}

TEST(SessionScenarios, TwoFingersEaseTheTimeScaleToAStopAndBack) {
  json r = Simulate(Scenario("session_two_finger_pause"));
  const json& s = r.at("snapshots");
  const double easing = Pause(s.at("easing")).at("timeScale").get<double>();
  EXPECT_GT(easing, 0);
  EXPECT_LT(easing, 1);
  EXPECT_TRUE(Pause(s.at("easing")).at("show"));
  EXPECT_EQ(Pause(s.at("paused")).at("timeScale"), 0) << "stopped within a third of a second";
  EXPECT_EQ(Pause(s.at("still_paused")).at("timeScale"), 0);
  EXPECT_EQ(Sensor(s.at("still_paused")).at("currentTime"), Sensor(s.at("paused")).at("currentTime"))
      << "the session clock stands still";
  EXPECT_EQ(Pause(s.at("resumed")).at("timeScale"), 1) << "running again within a third of a second";
  EXPECT_FALSE(Pause(s.at("resumed")).at("show"));

  // Without the scene's switch the gesture does nothing.
  json off = Scenario("session_two_finger_pause");
  off.erase("set");
  json r2 = Simulate(off);
  EXPECT_EQ(Pause(r2.at("snapshots").at("paused")).at("timeScale"), 1);
  EXPECT_FALSE(Pause(r2.at("snapshots").at("paused")).at("show"));
}

TEST(SessionScenarios, TheBackKeyClosesTheSessionAtOnce) {
  json r = Simulate(Scenario("session_return_to_menu"));
  const json& returned = Sensor(r.at("snapshots").at("returned"));
  EXPECT_FALSE(returned.at("isRunning"));
  EXPECT_FALSE(returned.at("isTouching"));
  EXPECT_EQ(returned.at("count"), 1);
  EXPECT_NEAR(r.at("store").at("totalTime").at(1).get<double>(), 11, 0.05);
  EXPECT_EQ(r.at("health_writes").size(), 1u);
  // The finger lifts before the next frame: nothing more opens, and the menu returning later has
  // no session left to close.
  EXPECT_EQ(Events(r, "session_start"), 1);
  EXPECT_EQ(Lines(r, "Session Saved!"), 1);
  EXPECT_EQ(Events(r, "distraction"), 0) << "the session was closed before the lift timeout";
  EXPECT_EQ(r.at("final").at("Systems").at("UIFlow").at("menuAlpha"), 1);
}

}  // namespace
}  // namespace lull
