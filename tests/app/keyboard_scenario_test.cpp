// The exercise driven by the keyboard alone (scenario keyboard_only): Tab reaches the difficulty
// slider first and the arrows change it (stored), Shift-Tab goes back round to the last control of
// the menu, the arrow, and Return opens the statistics page, where the next Tab stays on
// that page (the clear button asks), Page Up returns to the menu, the wheel goes down to the
// statistics and back up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/scenario_files.h"

namespace lull {
namespace {

using nlohmann::json;

TEST(KeyboardScenario, TabArrowsReturnAndPagesDriveTheMenuAndTheStatistics) {
  const json r = testing_app::Simulate(testing_app::Scenario("keyboard_only"));
  struct Expect {
    const char* snapshot;
    float difficulty;
    bool stats;
    bool clearArmed;
  };
  const Expect table[] = {
      {"difficulty", 0.7f, false, false}, {"stats", 0.7f, true, false},      {"clear asked", 0.7f, true, true},
      {"menu", 0.7f, false, true},        {"wheel down", 0.7f, true, false}, {"wheel up", 0.7f, false, false},
      {"shift tab", 0.7f, false, false},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.snapshot);
    const json& flow = r.at("snapshots").at(e.snapshot).at("Canvas/Hint").at("UIFlow");
    EXPECT_NEAR(flow.at("difficulty").get<float>(), e.difficulty, 1e-6);
    EXPECT_EQ(flow.at("showingStats").get<bool>(), e.stats);
    EXPECT_EQ(flow.at("clearArmed").get<bool>(), e.clearArmed);
  }
  EXPECT_NEAR(r.at("store").at("difficulty").at(1).get<float>(), 0.7f, 1e-6) << "the keyboard's change is stored";
  int opened = 0;
  for (const json& e : r.at("analytics")) opened += e.at("event") == "menu_open" ? 1 : 0;
  EXPECT_EQ(opened, 2) << "Return on the arrow and the wheel each opened the statistics once";
}

}  // namespace
}  // namespace lull
