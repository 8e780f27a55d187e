// The practice diary end to end: sessions on several simulated days become rows whose bars and list
// the statistics page shows as the report says; the real program's --export and --import carry a
// diary into a fresh data folder with the same totals, add nothing the second time, and refuse a
// damaged file without changing the store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/diary_file.h"
#include "platform/services/settings_store.h"
#include "tests/app/scenario_files.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using nlohmann::json;
using testing_app::Scenario;
using testing_app::Simulate;

constexpr const char* kDiaryView = "Canvas/Scroll View/Content/Stats Page/Diary";

TEST(Diary, SessionsOnSeveralDaysMakeRowsBarsAndTheList) {
  const json r = Simulate(Scenario("diary_several_days"));
  const json& rows = r["diary"]["rows"];
  // Five sessions, one too short to keep.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(r["store"]["count"][1], 4);
  double seconds = 0;
  float total = 0;
  std::map<std::string, double> perDay;
  for (const json& row : rows) {
    seconds += row["seconds"].get<double>();
    total += row["seconds"].get<float>();
    perDay[row["local_start"].get<std::string>().substr(0, 10)] += row["seconds"].get<double>();
    EXPECT_EQ(row["guided"], false) << "the scenario switched the instructions off";
    EXPECT_EQ(row["difficulty"], "id_difficulty_medium");
  }
  EXPECT_FLOAT_EQ(total, r["store"]["totalTime"][1].get<float>());
  // At UTC+1 the session closed at 23:30 UTC belongs to the next day.
  EXPECT_EQ(rows[3]["local_start"].get<std::string>().substr(0, 10), "2026-03-05");
  EXPECT_EQ(perDay.size(), 3u);

  const json& days = r["diary"]["days"];
  ASSERT_EQ(days.size(), 14u);
  EXPECT_EQ(days[13]["date"], "2026-03-05") << "today at the right";
  const json& view = r["final"][kDiaryView]["DiaryView"];
  ASSERT_EQ(view["barMinutes"].size(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    const std::string date = days[i]["date"];
    const double expected = perDay.count(date) ? perDay[date] / 60 : 0;
    EXPECT_NEAR(days[i]["minutes"].get<double>(), expected, 1e-4) << date;
    EXPECT_NEAR(view["barMinutes"][i].get<double>(), expected, 1e-4) << date << ": the bar the page draws";
  }
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day 14/Bar"]["SceneObject"]["active"], true);
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day 13/Bar"]["SceneObject"]["active"], false)
      << "an empty day shows its dot";

  // The list: newest first, in the local zone, with the length as the page formats it.
  const json& list = view["listTexts"];
  ASSERT_EQ(list.size(), 4u);
  auto date = [&](size_t i) { return list[i].get<std::string>().substr(0, list[i].get<std::string>().find(" |")); };
  EXPECT_EQ(date(0), "Th 3/5 · 00:30");
  EXPECT_EQ(date(3), "Su 3/1 · 08:30");
  EXPECT_NE(list[0].get<std::string>().find("| 00:00:16"), std::string::npos) << list[0];
  EXPECT_EQ(r["diary"]["recent"][0]["start"], rows[3]["start"]);
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], false);

  // The fortnight's whole minutes; never "0" beside a bar (a diary of one short session).
  const std::string fortnight = r["final"][std::string(kDiaryView) + "/Diary Filled/Fortnight"]["Text"]["text"];
  EXPECT_EQ(fortnight.rfind(std::to_string(std::lround(seconds / 60)) + " ", 0), 0u) << fortnight;
  json one = Scenario("diary_several_days");
  json seed = rows[0];
  seed.erase("local_start");  // the report's own; an export holds the rest
  one["diary"] = json::array({seed});
  one["steps"] = json::array({{{"wait", 1}}});
  const json r1 = Simulate(one);
  const std::string short1 = r1["final"][std::string(kDiaryView) + "/Diary Filled/Fortnight"]["Text"]["text"];
  EXPECT_EQ(short1, "1 minute in the last two weeks") << "for a session of " << rows[0]["seconds"];
}

// Steadiness in the list and the bars: a session says how steady it was in words, one stored
// before steadiness was kept says nothing; a day's bar is the fuller in colour the steadier its
// sessions were (weighted by their length), and a day whose sessions never kept it is plain.
TEST(Diary, SteadinessShowsInWordsAndAsTheBarsTone) {
  auto session = [](const char* start, const char* end, double seconds, std::optional<double> steadiness) {
    json s = {{"start", start},
              {"end", end},
              {"seconds", seconds},
              {"size", 1},
              {"difficulty", "id_difficulty_medium"},
              {"difficulty_value", 0.5},
              {"min_speed", 1},
              {"max_speed", 10},
              {"length_minutes", 10},
              {"length_reached", false},
              {"guided", false}};
    if (steadiness) s["steadiness"] = *steadiness;
    return s;
  };
  json sc = Scenario("diary_several_days");
  sc["start_utc"] = "2026-03-05T12:00:00Z";
  sc["utc_offset_minutes"] = 0;
  sc["steps"] = json::array({{{"wait", 1}}});
  sc["diary"] = json::array({
      // Today: 60 s at 90 % and 180 s at 50 %: 60 % of the day's time was steady.
      session("2026-03-05T08:00:00Z", "2026-03-05T08:01:00Z", 60, 90),
      session("2026-03-05T09:00:00Z", "2026-03-05T09:03:00Z", 180, 50),
      // Yesterday: stored before steadiness was kept.
      session("2026-03-04T08:00:00Z", "2026-03-04T08:01:00Z", 60, std::nullopt),
      // Two days ago: never in the band.
      session("2026-03-03T08:00:00Z", "2026-03-03T08:01:00Z", 60, 0),
  });
  const json r = Simulate(sc);
  const json& list = r["final"][kDiaryView]["DiaryView"]["listTexts"];
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[0].get<std::string>().ends_with("   steady 50 %")) << list[0];
  EXPECT_TRUE(list[1].get<std::string>().ends_with("   steady 90 %")) << list[1];
  EXPECT_EQ(list[2].get<std::string>().find("steady"), std::string::npos) << "none stored, none shown: " << list[2];
  EXPECT_TRUE(list[3].get<std::string>().ends_with("   steady 0 %")) << list[3];

  auto alpha = [&](int day) {
    return r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day " + std::to_string(day) + "/Bar"]["Image"]
            ["color"][3]
                .get<double>();
  };
  const double faintest = 0.35;  // a day never in the band
  EXPECT_NEAR(alpha(14), faintest + (1 - faintest) * 0.6, 1e-4) << "today";
  EXPECT_NEAR(alpha(13), 1, 1e-6) << "yesterday keeps the plain colour";
  EXPECT_NEAR(alpha(12), faintest, 1e-4) << "two days ago";
}

TEST(Diary, AnEmptyDiaryShowsTheKindLineAndClearingAllDataEmptiesIt) {
  json sc = Scenario("diary_several_days");
  sc["steps"] = json::array({{{"wait", 1}}, {{"snapshot", "empty"}}});
  json r = Simulate(sc);
  EXPECT_EQ(r["snapshots"]["empty"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], true);
  EXPECT_EQ(r["snapshots"]["empty"][std::string(kDiaryView) + "/Diary Filled"]["SceneObject"]["active"], false);

  sc = Scenario("diary_several_days");
  sc["steps"].push_back({{"call", "*:UIFlow.ClearStoredSettings"}});
  sc["steps"].push_back({{"wait", 0.5}});
  r = Simulate(sc);
  EXPECT_TRUE(r["diary"]["rows"].empty());
  EXPECT_FALSE(r["store"].contains("count"));
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], true);
}

TEST(Diary, TheExportButtonHandsTheUserTheDiary) {
  json sc = Scenario("diary_several_days");
  sc["steps"].push_back({{"call", std::string(kDiaryView) + ":DiaryView.OnExportTapped"}});
  const json r = Simulate(sc);
  EXPECT_EQ(r["final"][kDiaryView]["DiaryView"]["exportStatus"], "Saved to lull-diary-2026-03-05.json");
}

#ifdef LULL_BINARY
using testing_app::RunProgram;

std::string Read(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Stored {
  int count;
  float totalTime, totalSize, maxTime, maxSize;
  std::vector<DiaryEntry> diary;
  bool operator==(const Stored&) const = default;
};

Stored Open(const std::filesystem::path& dir) {
  SettingsStore s((dir / "settings.db").string());
  return {s.GetInt("count"),     s.GetFloat("totalTime"), s.GetFloat("totalSize"),
          s.GetFloat("maxTime"), s.GetFloat("maxSize"),   s.diary()};
}

TEST(DiaryProgram, ExportThenImportIntoAFreshStoreGivesTheSameDiaryAndTotals) {
  const testing::ScratchDir scratch("diary-cli");
  const std::filesystem::path& dir = scratch.path();
  // The simulator's sessions, as an export holds them.
  const json r = Simulate(Scenario("diary_several_days"));
  json sessions = r["diary"]["rows"];
  for (json& s : sessions) s.erase("local_start");
  {
    std::ofstream f(dir / "sim.json");
    f << json{{"lull_diary", 1}, {"sessions", sessions}}.dump();
  }
  const std::string a = (dir / "a").string(), b = (dir / "b").string();
  auto run = [&](const std::string& data, const std::string& what) {
    return RunProgram("--data-dir '" + data + "' " + what);
  };
  auto [status, out] = run(a, "--import '" + (dir / "sim.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("imported 4 sessions"), std::string::npos) << out;
  const Stored first = Open(a);
  EXPECT_EQ(first.count, 4);
  EXPECT_EQ(first.totalTime, r["store"]["totalTime"][1].get<float>()) << "summed as the closes summed it";

  std::tie(status, out) = run(a, "--export '" + (dir / "a.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  std::tie(status, out) = run(a, "--export '" + (dir / "a.csv").string() + "'");
  ASSERT_EQ(status, 0) << out;
  const std::string csv = Read(dir / "a.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << "a header and four rows";
  // Each session's steadiness goes out as the simulator measured it.
  const json exported = json::parse(Read(dir / "a.json"));
  ASSERT_EQ(exported["sessions"].size(), sessions.size());
  for (size_t i = 0; i < sessions.size(); ++i)
    EXPECT_FLOAT_EQ(exported["sessions"][i]["steadiness"].get<float>(), sessions[i]["steadiness"].get<float>());
  std::tie(status, out) = run(b, "--import '" + (dir / "a.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(Open(b), first);
  std::tie(status, out) = run(b, "--export '" + (dir / "b.json").string() + "'");
  EXPECT_EQ(Read(dir / "b.json"), Read(dir / "a.json"));

  // Twice: nothing is added, nothing is recomputed.
  std::tie(status, out) = run(b, "--import '" + (dir / "a.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("imported 0 sessions"), std::string::npos) << out;
  EXPECT_EQ(Open(b), first);

  // A damaged file (the export cut short, or one row made absurd) is refused whole.
  const std::string text = Read(dir / "a.json");
  std::string absurd = text;
  absurd.replace(absurd.rfind("\"seconds\": "), 11, "\"seconds\": -");
  for (const std::string& bad : {text.substr(0, text.size() / 2), absurd}) {
    {
      std::ofstream f(dir / "bad.json", std::ios::trunc);
      f << bad;
    }
    std::tie(status, out) = run(b, "--import '" + (dir / "bad.json").string() + "'");
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("refused, nothing was changed"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(Open(b), first);
  }
  for (const std::string& args :
       {"--export '" + (dir / "a.txt").string() + "'", "--import '" + (dir / "missing.json").string() + "'",
        "--import '" + (dir / "a.json").string() + "' --export '" + (dir / "c.json").string() + "'"}) {
    std::tie(status, out) = run(b, args);
    EXPECT_EQ(status, 2) << args << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  EXPECT_EQ(Open(b), first);
}
#endif

}  // namespace
}  // namespace lull
