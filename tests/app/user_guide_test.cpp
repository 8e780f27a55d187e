// The user guide: the statistics page's button opens the guide's page in the program's language,
// a page written for users that ships beside the assets; the simulator's report lists what a run
// asked to open, so a scenario can see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/exercise_scene.h"
#include "tests/app/scenario_files.h"

namespace lull {
namespace {

using nlohmann::json;
using testing_app::Simulate;

TEST(UserGuide, TheButtonOpensTheGuideInTheProgramsLanguage) {
  struct Case {
    const char* language;
    const char* page;
    const char* lang;  // the page's own language tag
  };
  for (const Case c :
       {Case{"English", "english.html", "en"}, Case{"Russian", "russian.html", "ru"},
        Case{"Japanese", "japanese.html", "ja"}, Case{"ChineseTraditional", "chinese_traditional.html", "zh-Hant"}}) {
    SCOPED_TRACE(c.language);
    const json r =
        Simulate({{"scene", "exercise"},
                  {"language", c.language},
                  {"steps", json::array({{{"wait", 1.5}},
                                         {{"call", "*:UIFlow.OnShowStats"}},
                                         {{"wait", 1}},
                                         {{"tap", std::string(ExercisePaths::kStatsPage) + "/Manual Button"}},
                                         {{"wait", 0.2}}})}});
    ASSERT_EQ(r["opened_urls"].size(), 1u) << r["opened_urls"];
    const std::string url = r["opened_urls"][0];
    EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with(std::string("/guide/") + c.page)) << url;
    // The page itself: the user's guide in that language, not a developer's notes.
    const std::string path = ManualPath(testing_app::Env("LULL_ASSETS_DIR", "assets"),
                                        std::string(c.page).substr(0, std::string(c.page).size() - 5) + ".xml");
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_NE(text.str().find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos) << path;
    EXPECT_EQ(text.str().find("cmake"), std::string::npos) << "no build commands in a user's guide";
  }
  // A run that opens nothing says so.
  const json quiet = Simulate({{"scene", "exercise"}, {"steps", json::array({{{"wait", 0.5}}})}});
  EXPECT_EQ(quiet["opened_urls"], json::array());
}

TEST(UserGuide, EveryLanguageFileHasItsPageAndOddNamesReadTheEnglishOne) {
  const std::string assets = testing_app::Env("LULL_ASSETS_DIR", "assets");
  for (const auto& entry : std::filesystem::directory_iterator(assets)) {
    if (entry.path().extension() != ".xml") continue;
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    const std::string path = ManualPath(assets, file);
    EXPECT_TRUE(path.ends_with("/guide/" + GuidePage(file))) << path;
  }
  struct Odd {
    const char* file;
    const char* page;
  };
  for (const Odd o : {Odd{"../../etc/passwd.xml", "english.html"}, Odd{"German.xml", "english.html"},
                      Odd{"russian", "english.html"}, Odd{"swedish.xml", "swedish.html"}})
    EXPECT_EQ(GuidePage(o.file), o.page) << o.file;
}

}  // namespace
}  // namespace lull
