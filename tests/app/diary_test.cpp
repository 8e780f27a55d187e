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

// Scene path of the diary's object. The tests use it as a key into the report's "final" and
// "snapshots" parts, extend it with a child path, or put a component and method after it to make a
// call step. It is a plain character pointer, so it has to be wrapped in std::string before
// anything is added to it.
constexpr const char* kDiaryView = "Canvas/Scroll View/Content/Stats Page/Diary";

TEST(Diary, SessionsOnSeveralDaysMakeRowsBarsAndTheList) {
  const json r = Simulate(Scenario("diary_several_days"));
  const json& rows = r["diary"]["rows"];
  // Five sessions, one too short to keep.
  ASSERT_EQ(rows.size(), 4u);
  // An entry of the report's store is a pair of type name and value, so index 1 is the value.
  EXPECT_EQ(r["store"]["count"][1], 4);
  double seconds = 0;
  // The same seconds are summed twice. The double feeds the minutes checked further down; the
  // float repeats the single-precision sum in row order, because the stored total is itself a
  // float.
  float total = 0;
  std::map<std::string, double> perDay;
  for (const json& row : rows) {
    seconds += row["seconds"].get<double>();
    total += row["seconds"].get<float>();
    // The first ten characters of the local start are the date, which makes the key comparable
    // with the dates of the chart's days. Grouping by the local date and not the UTC one is what
    // puts a session near midnight on the right bar.
    perDay[row["local_start"].get<std::string>().substr(0, 10)] += row["seconds"].get<double>();
    EXPECT_EQ(row["guided"], false) << "the scenario switched the instructions off";
    EXPECT_EQ(row["difficulty"], "id_difficulty_medium");
  }
  EXPECT_FLOAT_EQ(total, r["store"]["totalTime"][1].get<float>());
  // At UTC+1 the session closed at 23:30 UTC belongs to the next day.
  EXPECT_EQ(rows[3]["local_start"].get<std::string>().substr(0, 10), "2026-03-05");
  // Four rows on three dates: one day holds two sessions, so its bar has to be their sum.
  EXPECT_EQ(perDay.size(), 3u);

  const json& days = r["diary"]["days"];
  ASSERT_EQ(days.size(), 14u);
  EXPECT_EQ(days[13]["date"], "2026-03-05") << "today at the right";
  const json& view = r["final"][kDiaryView]["DiaryView"];
  ASSERT_EQ(view["barMinutes"].size(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    const std::string date = days[i]["date"];
    // Seconds become minutes here, so a day with 90 s expects a bar of 1.5. The count comes first
    // so that a day without sessions gives 0 without operator[] adding an entry for it.
    const double expected = perDay.count(date) ? perDay[date] / 60 : 0;
    EXPECT_NEAR(days[i]["minutes"].get<double>(), expected, 1e-4) << date;
    EXPECT_NEAR(view["barMinutes"][i].get<double>(), expected, 1e-4) << date << ": the bar the page draws";
  }
  // The day objects are numbered from 1 and the report's days from 0, so Day 14 is days[13],
  // today, and Day 13 is yesterday, on which nobody practised.
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day 14/Bar"]["SceneObject"]["active"], true);
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day 13/Bar"]["SceneObject"]["active"], false)
      << "an empty day shows its dot";

  // The list: newest first, in the local zone, written by English's CLDR patterns, with the length
  // in words (the size is the export's, not the list's) and how steady the pace was.
  const json& list = view["listTexts"];
  ASSERT_EQ(list.size(), 4u);
  // A list text is the date, then " |", then the length and steadiness. This cuts off the part
  // before the bar; the check of the first row's values below takes the part from the bar on.
  auto date = [&](size_t i) { return list[i].get<std::string>().substr(0, list[i].get<std::string>().find(" |")); };
  EXPECT_EQ(date(0), "Thu, Mar 5 · 12:30 AM");
  EXPECT_EQ(date(3), "Sun, Mar 1 · 8:30 AM");
  EXPECT_EQ(list[0].get<std::string>().substr(list[0].get<std::string>().find("| ")), "| 16 seconds   steady 100 %");
  // The rows run oldest first and the recent list newest first, so the first recent entry is the
  // last of the four rows.
  EXPECT_EQ(r["diary"]["recent"][0]["start"], rows[3]["start"]);
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], false);

  // The fortnight's whole minutes; never "0" beside a bar (a diary of one short session).
  const std::string fortnight = r["final"][std::string(kDiaryView) + "/Diary Filled/Fortnight"]["Text"]["text"];
  // rfind with position 0 matches only at the start of the text, so this is a prefix test. The
  // space after the number keeps an expected "1" from matching a text that begins with "12". The
  // minutes are rounded, not cut: 100 s would read 2.
  EXPECT_EQ(fortnight.rfind(std::to_string(std::lround(seconds / 60)) + " ", 0), 0u) << fortnight;
  json one = Scenario("diary_several_days");
  json seed = rows[0];
  seed.erase("local_start");  // the report's own; an export holds the rest
  one["diary"] = json::array({seed});
  // Replacing the steps means no session is practised in this run; the seeded row is the whole
  // diary.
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
    // Without a value the key is left out altogether. That differs from 0, which is a measurement:
    // the row with 0 must show "steady 0 %" and the faintest bar, the row without the key no words
    // and a plain bar.
    if (steadiness) s["steadiness"] = *steadiness;
    return s;
  };
  json sc = Scenario("diary_several_days");
  // Noon with no offset from UTC makes the dates written in the rows below the local ones too, so
  // Day 14, Day 13 and Day 12 are today, yesterday and the day before.
  sc["start_utc"] = "2026-03-05T12:00:00Z";
  sc["utc_offset_minutes"] = 0;
  sc["steps"] = json::array({{{"wait", 1}}});
  // The rows are deliberately not in the list's order: today's 08:00 session stands before the
  // 09:00 one. The list must sort by time, so the 50 % session comes first and the 90 % one
  // second.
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

  // Reads the fourth component of the bar image's colour, its opacity, for a day numbered from 1
  // as in the scene.
  auto alpha = [&](int day) {
    return r["final"][std::string(kDiaryView) + "/Diary Filled/Chart/Days/Day " + std::to_string(day) + "/Bar"]["Image"]
            ["color"][3]
                .get<double>();
  };
  const double faintest = 0.35;  // a day never in the band
  // Worked through: (60 * 90 + 180 * 50) / 240 = 60 %, and 0.35 + 0.65 * 0.6 = 0.74. An average
  // that ignored the lengths would be 70 % and give 0.805, far outside the tolerance.
  EXPECT_NEAR(alpha(14), faintest + (1 - faintest) * 0.6, 1e-4) << "today";
  EXPECT_NEAR(alpha(13), 1, 1e-6) << "yesterday keeps the plain colour";
  EXPECT_NEAR(alpha(12), faintest, 1e-4) << "two days ago";
}

TEST(Diary, ASessionDuringWhichTheClockJumpedAWeekStillGetsItsRow) {
  // A dead clock corrected by the network halfway through: the session's wall-clock span is eight
  // days, more than any session lasts.
  json sc = Scenario("session_stored");
  // The clock step goes in as the seventh step, so it depends on the order of steps in the
  // scenario file. A step added near the start of that file moves the jump, and it must stay
  // inside the session for this test to mean anything.
  sc["steps"].insert(sc["steps"].begin() + 6, json{{"utc", "2026-03-10T07:30:05Z"}});
  const json r = Simulate(sc);
  ASSERT_EQ(r["store"]["count"][1], 1);
  const json& rows = r["diary"]["rows"];
  ASSERT_EQ(rows.size(), 1u) << "a count without its row";
  // With a single session stored, the total is that session's time, so the row and the statistics
  // must agree exactly: both use the counted seconds, not the span between the two clock readings.
  EXPECT_EQ(rows[0]["seconds"], r["store"]["totalTime"][1]);
  EXPECT_EQ(rows[0]["start"].get<std::string>().substr(0, 10), "2026-03-10") << "the counted time ending at the close";
}

TEST(Diary, AnEmptyDiaryShowsTheKindLineAndClearingAllDataEmptiesIt) {
  json sc = Scenario("diary_several_days");
  // Only waits and takes a snapshot, so no session closes and the page is seen with no rows. The
  // second half keeps the scenario's own steps and clears afterwards, so there is something to
  // remove.
  sc["steps"] = json::array({{{"wait", 1}}, {{"snapshot", "empty"}}});
  json r = Simulate(sc);
  EXPECT_EQ(r["snapshots"]["empty"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], true);
  EXPECT_EQ(r["snapshots"]["empty"][std::string(kDiaryView) + "/Diary Filled"]["SceneObject"]["active"], false);

  sc = Scenario("diary_several_days");
  sc["steps"].push_back({{"call", "*:UIFlow.ClearStoredSettings"}});
  sc["steps"].push_back({{"wait", 0.5}});
  r = Simulate(sc);
  EXPECT_TRUE(r["diary"]["rows"].empty());
  // The key itself must be gone; a count reset to 0 would still be contained in the store.
  EXPECT_FALSE(r["store"].contains("count"));
  EXPECT_EQ(r["final"][std::string(kDiaryView) + "/Diary Empty"]["SceneObject"]["active"], true);
}

TEST(Diary, TheExportButtonHandsTheUserTheDiary) {
  json sc = Scenario("diary_several_days");
  sc["steps"].push_back({{"call", std::string(kDiaryView) + ":DiaryView.OnExportTapped"}});
  const json r = Simulate(sc);
  // The simulator's device keeps the file as a download does: the answer names the file only.
  EXPECT_EQ(r["final"][kDiaryView]["DiaryView"]["exportStatus"], "Downloaded as lull-diary-2026-03-05.json");
}

#ifdef LULL_BINARY
using testing_app::RunProgram;

// Binary mode keeps the bytes as they are, which the comparisons of whole files below rely on. A
// file that cannot be opened reads as empty text, without an error.
std::string Read(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// What two stores are compared by. The defaulted comparison goes member by member, floats without
// tolerance and the diary entry by entry in order, so a total summed in another order may already
// count as a difference.
struct Stored {
  int count;
  float totalTime, totalSize, maxTime, maxSize;
  std::vector<DiaryEntry> diary;
  bool operator==(const Stored&) const = default;
};

// Reads the store directly through SettingsStore and not through the program, so a check does not
// rest on the program's own output. The store object lives only inside this call and is gone
// before the next program run uses the same folder.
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
    // The block ends the stream's life, so the text is flushed and the file closed before the
    // program is started on it. The other blocks around a stream serve the same purpose.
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
  // Compared exactly. Float sums depend on the order of addition, so the import has to add the
  // sessions in an order that gives the very total the simulator reached when closing them one by
  // one.
  EXPECT_EQ(first.totalTime, r["store"]["totalTime"][1].get<float>()) << "summed as the closes summed it";

  // std::tie assigns to the two names bound at the first run, so status and out hold the result of
  // the latest run from here on.
  std::tie(status, out) = run(a, "--export '" + (dir / "a.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  std::tie(status, out) = run(a, "--export '" + (dir / "a.csv").string() + "'");
  ASSERT_EQ(status, 0) << out;
  const std::string csv = Read(dir / "a.csv");
  // Counts line ends, so the last row must end with one as well.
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
  // Byte for byte: an export may depend only on the diary, so nothing such as the time of export
  // or the data folder's name may get into the file.
  EXPECT_EQ(Read(dir / "b.json"), Read(dir / "a.json"));

  // Twice: nothing is added, nothing is recomputed.
  std::tie(status, out) = run(b, "--import '" + (dir / "a.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("imported 0 sessions"), std::string::npos) << out;
  EXPECT_EQ(Open(b), first);

  // A damaged file (the export cut short, or one row made absurd) is refused whole.
  const std::string text = Read(dir / "a.json");
  std::string absurd = text;
  // Takes the last "seconds" in the file, so the rows before it stay good, and puts a minus before
  // its number. The 11 is the length of the searched text, including the quotes and the space
  // after the colon. The result is still valid JSON, so it must be refused for its value, while
  // the halved text fails as JSON.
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
  // Three requests refused before any work is done on the diary: an export name ending in neither
  // .json nor .csv, an import file that does not exist, and an import and an export in one call,
  // each of which would be accepted alone.
  for (const std::string& args :
       {"--export '" + (dir / "a.txt").string() + "'", "--import '" + (dir / "missing.json").string() + "'",
        "--import '" + (dir / "a.json").string() + "' --export '" + (dir / "c.json").string() + "'"}) {
    std::tie(status, out) = run(b, args);
    EXPECT_EQ(status, 2) << args << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  EXPECT_EQ(Open(b), first);
}

// Every file of a folder, with its bytes: what "changing nothing" is measured by.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  // With an error code the iterator of a folder that is missing comes out empty instead of
  // throwing, so such a folder gives an empty map. Subfolders get an entry too, so a newly made
  // empty one shows up as a difference.
  std::error_code ec;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir, ec))
    files[f.path().lexically_relative(dir).string()] = f.is_regular_file() ? Read(f.path()) : "<not a file>";
  return files;
}

TEST(DiaryProgram, AnExportReadsOnlyAndRefusesWhatIsNotAStoreWithOneLine) {
  const testing::ScratchDir scratch("diary-export");
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "empty");
  std::filesystem::create_directories(dir / "damaged");
  {
    std::ofstream f(dir / "damaged" / "settings.db", std::ios::binary);
    // The 16 bytes a SQLite database starts with, then rubbish: the file passes for a database at
    // first sight and is damaged further in, unlike the text file below. The zero byte is written
    // as a string of its own because streaming a literal stops at the first zero.
    f << "SQLite format 3" << std::string(1, '\0') << std::string(4000, 'x');
  }
  std::filesystem::create_directories(dir / "text");
  {
    std::ofstream f(dir / "text" / "settings.db");
    f << "count = 3\n";
  }
  struct Case {
    const char* name;
    std::string dataDir;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a missing data folder", (dir / "missing").string(), "no data folder there"},
      {"a folder without a store", (dir / "empty").string(), "no settings store there"},
      {"a store whose pages are damaged", (dir / "damaged").string(), "damaged"},
      {"a text file in the store's place", (dir / "text").string(), "damaged (not a database)"},
  };
  for (const Case& c : cases) {
    // Taken over the whole scratch folder, which also holds the export's target. A missing data
    // folder that gets created, or an out.json left behind by a refused export, would therefore
    // both be noticed.
    const auto before = Files(dir);
    auto [status, out] = RunProgram("--data-dir '" + c.dataDir + "' --export '" + (dir / "out.json").string() + "'");
    EXPECT_EQ(status, 2) << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
    EXPECT_EQ(Files(dir), before) << c.name << ": nothing made, moved or written";
  }
  // A whole store is read without a file made beside it.
  {
    std::ofstream f(dir / "one.json");
    f << R"({"lull_diary": 1, "sessions": [{"start": "2026-03-01T08:00:00.000Z", "end": "2026-03-01T08:01:00.000Z",
      "seconds": 50, "size": 2, "difficulty": "id_difficulty_medium", "difficulty_value": 0.5, "min_speed": 1,
      "max_speed": 6, "length_minutes": 10, "length_reached": false, "guided": false}]})";
  }
  const std::string good = (dir / "good").string();
  auto [status, out] = RunProgram("--data-dir '" + good + "' --import '" + (dir / "one.json").string() + "'");
  ASSERT_EQ(status, 0) << out;
  // Only the data folder is compared this time, since the successful export writes good.json next
  // to it. Journal or shared-memory files that SQLite can leave beside a database would show up as
  // extra entries.
  const auto before = Files(dir / "good");
  std::tie(status, out) = RunProgram("--data-dir '" + good + "' --export '" + (dir / "good.json").string() + "'");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("wrote 1 session"), std::string::npos) << out;
  EXPECT_EQ(Files(dir / "good"), before);
}

TEST(DiaryProgram, AnImportOfRowsNoClockCouldMakeIsRefusedAndTheReportCountsByReason) {
  const testing::ScratchDir scratch("diary-plausible");
  const std::filesystem::path& dir = scratch.path();
  const std::string data = (dir / "data").string();
  auto session = [](const std::string& start, const std::string& end, double seconds) {
    return json{{"start", start},
                {"end", end},
                {"seconds", seconds},
                {"size", 2.5},
                {"difficulty", "id_difficulty_medium"},
                {"difficulty_value", 0.5},
                {"min_speed", 1.0},
                {"max_speed", 6.0},
                {"length_minutes", 10},
                {"length_reached", false},
                {"guided", false}};
  };
  // Writes the sessions as a diary file and returns the arguments that import it into the one data
  // folder of this test. The stream is closed when the lambda returns, so the file is complete
  // before RunProgram gets the arguments. A name used again overwrites the earlier file.
  auto file = [&](const char* name, const json& sessions) {
    std::ofstream f(dir / name);
    f << json{{"lull_diary", 1}, {"sessions", sessions}}.dump();
    return "--data-dir '" + data + "' --import '" + (dir / name).string() + "'";
  };
  const json a = session("2026-03-01T08:00:00.000Z", "2026-03-01T08:08:20.000Z", 500);
  const json b = session("2026-03-01T09:00:00.000Z", "2026-03-01T09:05:00.000Z", 300);
  auto [status, out] = RunProgram(file("ab.json", json::array({a, b})));
  ASSERT_EQ(status, 0) << out;
  const Stored before = Open(dir / "data");
  ASSERT_EQ(before.count, 2);

  struct Case {
    const char* name;
    json sessions;
    const char* says;
  };
  // The overlaps by number: in the second case the first session ends at 08:08:20 and the next
  // starts at 08:06:40, 100 s earlier. In the third the new session starts at 08:05:00, while the
  // stored one runs until 08:08:20, which is 200 s.
  const std::vector<Case> cases = {
      {"a session in the year 9999",
       json::array({session("9999-12-30T08:00:00.000Z", "9999-12-30T08:05:00.000Z", 300)}),
       "sessions[0] starts at 9999-12-30T08:00:00.000Z, more than a day after this computer's clock"},
      {"two 500 s sessions inside 15 minutes",
       json::array({session("2026-03-02T08:00:00.000Z", "2026-03-02T08:08:20.000Z", 500),
                    session("2026-03-02T08:06:40.000Z", "2026-03-02T08:15:00.000Z", 500)}),
       "sessions[1] overlaps sessions[0] by 100 s"},
      {"a session across one of the diary",
       json::array({session("2026-03-01T08:05:00.000Z", "2026-03-01T08:10:00.000Z", 300)}),
       "overlaps the session of 2026-03-01T08:00:00.000Z in the diary by 200 s"},
  };
  // The cases share one store, so a row wrongly let in by one would disturb the next; the
  // comparison at the end of each round catches that at once.
  for (const Case& c : cases) {
    std::tie(status, out) = RunProgram(file("bad.json", c.sessions));
    EXPECT_EQ(status, 2) << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    EXPECT_NE(out.find("refused, nothing was changed"), std::string::npos) << c.name << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
    EXPECT_EQ(Open(dir / "data"), before) << c.name;
  }
  // A file holding both diary rows and a new one: one added, two already there.
  const json c = session("2026-03-01T10:00:00.000Z", "2026-03-01T10:01:00.000Z", 60);
  // The new session comes first and the stored two follow in reverse, so known rows must be
  // recognised wherever they stand. An identical row covers the same time as its stored twin, yet
  // it has to be skipped as already there and not refused as an overlap.
  std::tie(status, out) = RunProgram(file("abc.json", json::array({c, b, a})));
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("imported 1 session from"), std::string::npos) << out;
  EXPECT_NE(out.find("(2 already in the diary)"), std::string::npos) << out;
  EXPECT_EQ(Open(dir / "data").count, 3);
}
#endif

}  // namespace
}  // namespace lull
