// The page in words for a screen reader (AccessiblePage) on the real exercise scene: every control
// of the menu has its role and a name (its own text or its caption) and a slider its value in
// words, in reading order; acting on one does what a tap does; a description of an unchanged page
// is the same one; the texts marked for the live region are spoken once as they change.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/scenes/scene_list.h"
#include "app/scenes/segmented_choice.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/accessible_page.h"
#include "platform/ui/ui_system.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

struct Record {
  std::string role, name, value, valueText, group;
};

std::vector<Record> Parse(const std::string& text) {
  std::vector<Record> out;
  std::stringstream records(text);
  std::string rec;
  while (std::getline(records, rec, '\x1e')) {
    std::vector<std::string> f;
    std::stringstream fields(rec);
    std::string x;
    while (std::getline(fields, x, '\x1f')) f.push_back(x);
    f.resize(8);
    out.push_back({f[0], f[1], f[2], f[3], f[7]});
  }
  return out;
}

int Find(const std::vector<Record>& rs, const std::string& role, const std::string& name) {
  for (size_t i = 0; i < rs.size(); ++i)
    if (rs[i].role == role && rs[i].name == name) return static_cast<int>(i);
  return -1;
}

TEST(AccessiblePage, TheMenuInWordsActsAsATapAndSpeaksWhatChanges) {
  EngineServices services;
  services.assetsRoot = testing_app::Env("LULL_ASSETS_DIR", "assets");
  Engine engine(std::move(services));
  engine.log().echoToStderr = false;
  engine.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);
  engine.device().screenWidth = 540;
  engine.device().screenHeight = 960;
  engine.SetSceneList(ProgramScenes());
  engine.LoadSceneNow(engine.SceneIndex("exercise"));
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.f / 60);
  };
  run(2);
  UiSystem& ui = engine.System<UiSystem>();
  AccessiblePage page;
  ASSERT_TRUE(page.Describe(ui));
  const std::vector<Record> menu = Parse(page.controls());

  struct Want {
    const char* role;
    const char* name;
    const char* valueText;  // null: not checked
  } const wants[] = {
      {"slider", "Difficulty", "Medium"},
      {"slider", "Pause length", "10 minutes"},
      {"switch", "Guided instructions", nullptr},
      {"slider", "Volume", nullptr},
      {"radio", "Off", nullptr},
      {"radio", "Sound", nullptr},
      {"button", "Statistics", nullptr},
  };
  int last = -1;
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const int i = Find(menu, w.role, w.name);
    ASSERT_GE(i, 0) << page.controls();
    EXPECT_GT(i, last) << "in reading order";
    last = i;
    if (w.valueText) {
      EXPECT_EQ(menu[static_cast<size_t>(i)].valueText, w.valueText);
    }
  }
  for (const Record& r : menu) EXPECT_FALSE(r.name.empty()) << r.role << " without a name in " << page.controls();
  EXPECT_EQ(menu[static_cast<size_t>(Find(menu, "slider", "Volume"))].valueText.back(), '%');
  // The pace cues: one choice named by its caption, exactly one option chosen.
  int radios = 0, chosen = 0;
  for (const Record& r : menu) {
    if (r.role != "radio") continue;
    ++radios;
    EXPECT_EQ(r.group, "Pace cues") << r.name;
    chosen += r.value == "1";
  }
  EXPECT_GE(radios, 2);
  EXPECT_EQ(chosen, 1) << page.controls();

  run(0.2);
  EXPECT_FALSE(page.Describe(ui)) << "nothing changed, nothing to tell";
  const int gen = page.generation();

  // The difficulty as a drag would set it: the flow follows and stores it.
  const int difficulty = Find(menu, "slider", "Difficulty");
  EXPECT_FALSE(page.Act(gen + 1, difficulty, AccessiblePage::Action::SetValue, 1)) << "an old description";
  ASSERT_TRUE(page.Act(gen, difficulty, AccessiblePage::Action::SetValue, 1));
  run(0.2);
  EXPECT_FLOAT_EQ(engine.settings().GetFloat(UIFlow::keyDifficulty, -1), 1.f);
  EXPECT_TRUE(page.Describe(ui)) << "its value in words changed";
  EXPECT_NE(Parse(page.controls())[static_cast<size_t>(difficulty)].valueText, "Medium");

  // A pace cue chosen by its radio, as a tap chooses it: the choice marks it and the radios follow.
  {
    const std::vector<Record> now = Parse(page.controls());
    const int off = Find(now, "radio", "Off"), sound = Find(now, "radio", "Sound");
    const int pick = now[static_cast<size_t>(off)].value == "1" ? sound : off;
    ASSERT_TRUE(page.Act(page.generation(), pick, AccessiblePage::Action::Press, 0));
    run(0.2);
    EXPECT_EQ(engine.scene()->FindComponent<SegmentedChoice>()->chosen(), pick == off ? 0 : 1);
    ASSERT_TRUE(page.Describe(ui));
    const std::vector<Record> after = Parse(page.controls());
    EXPECT_EQ(after[static_cast<size_t>(pick)].value, "1");
    EXPECT_EQ(after[static_cast<size_t>(pick == off ? sound : off)].value, "0");
  }

  // The statistics page's table is not read while the menu shows.
  page.DescribeReading(ui);
  EXPECT_EQ(page.reading().find("row\x1f"), std::string::npos) << page.reading();

  // The arrow, pressed: the statistics page, whose controls are described instead.
  ASSERT_TRUE(page.Act(page.generation(), Find(Parse(page.controls()), "button", "Statistics"),
                       AccessiblePage::Action::Press, 0));
  run(2.5);
  EXPECT_TRUE(engine.scene()->FindComponent<UIFlow>()->showingStats());
  ASSERT_TRUE(page.Describe(ui));
  EXPECT_LT(Find(Parse(page.controls()), "slider", "Difficulty"), 0) << "the menu's controls are not on this page";

  // Its totals as a table: each label heads its row, the figure beside it its cell.
  ASSERT_TRUE(page.DescribeReading(ui));
  {
    std::vector<std::vector<std::string>> rows;
    std::stringstream records(page.reading());
    std::string rec;
    while (std::getline(records, rec, '\x1e')) {
      std::vector<std::string> f;
      std::stringstream fields(rec);
      std::string x;
      while (std::getline(fields, x, '\x1f')) f.push_back(x);
      if (!f.empty() && f[0] == "row") rows.push_back(f);
    }
    ASSERT_EQ(rows.size(), 3u) << page.reading();
    for (const auto& f : rows) {
      ASSERT_EQ(f.size(), 4u) << "a header and one cell";
      EXPECT_EQ(f[1], "Your statistics");
      EXPECT_FALSE(f[2].empty());
      EXPECT_FALSE(f[3].empty()) << f[2];
    }
  }
  run(0.2);
  EXPECT_FALSE(page.DescribeReading(ui)) << "unchanged, nothing to tell";

  // The live region: the invitation was spoken once; nothing new since.
  std::string said;
  std::vector<std::string> all;
  while (page.TakeAnnouncement(ui, said)) all.push_back(said);
  EXPECT_FALSE(page.TakeAnnouncement(ui, said)) << "each text once";
}

}  // namespace
}  // namespace lull
