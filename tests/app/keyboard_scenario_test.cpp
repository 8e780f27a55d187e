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

// The More settings sheet by the keyboard: Shift-Tab twice from the first control reaches the card's
// last row, Return opens the sheet and the Tab walk stays in it (Shift-Tab from its first control
// wraps to its last, the calm-motion switch), Space flips the switch and stores it, Escape closes.
TEST(KeyboardScenario, TheSheetOpensItsControlsAreWalkedAndFlippedAndEscapeClosesIt) {
  auto key = [](json& steps, const char* k, bool shift = false) {
    if (shift) steps.push_back({{"key", "shift"}, {"down", true}});
    steps.push_back({{"key", k}, {"down", true}});
    steps.push_back({{"wait", 0.05}});
    steps.push_back({{"key", k}, {"down", false}});
    steps.push_back({{"wait", 0.05}});
    if (shift) steps.push_back({{"key", "shift"}, {"down", false}});
  };
  json steps = json::array({{{"wait", 1.5}}});
  key(steps, "tab");
  key(steps, "tab", true);
  key(steps, "tab", true);
  key(steps, "return");
  steps.push_back({{"wait", 0.5}});
  steps.push_back({{"snapshot", "open"}});
  key(steps, "tab");
  key(steps, "tab", true);
  key(steps, "space");
  steps.push_back({{"wait", 0.2}});
  steps.push_back({{"snapshot", "flipped"}});
  key(steps, "escape");
  steps.push_back({{"wait", 0.5}});
  steps.push_back({{"snapshot", "closed"}});
  const json r = testing_app::Simulate({{"scene", "exercise"}, {"steps", steps}});
  const char* sheet = "Canvas/More Settings";
  const char* toggle = "Canvas/More Settings/Sheet/Cards/List/Reduce Motion/Reduce Motion Toggle";
  const json& snaps = r.at("snapshots");
  EXPECT_TRUE(snaps.at("open").at(sheet).at("MoreSettings").at("isOpen").get<bool>());
  EXPECT_FALSE(snaps.at("open").at(toggle).at("Toggle").at("isOn").get<bool>());
  EXPECT_TRUE(snaps.at("flipped").at(toggle).at("Toggle").at("isOn").get<bool>());
  EXPECT_FALSE(snaps.at("closed").at(sheet).at("MoreSettings").at("isOpen").get<bool>());
  EXPECT_EQ(r.at("store").at("reduceMotion").at(1), 1) << "the keyboard's flip is stored";
  EXPECT_EQ(snaps.at("closed").at("Canvas/Hint").at("UIFlow").at("showingStats"), false) << "nor did it quit or page";
}

}  // namespace
}  // namespace lull
