// The language row (built in the settings sheet; off until the sheet holds it): a stored choice of a shipped language
// beats the device's at start (anything else stored is ignored), the pill names the language shown in that language, a
// press steps through all eleven and wraps, storing each choice and loading its texts at once.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "localization/shipped_languages.h"
#include "tests/app/scenario_files.h"

namespace lull {
namespace {

using nlohmann::json;

constexpr const char* kMoreRow = "Canvas/Scroll View/Content/Menu Page/Intro Group/Settings/More Settings";
constexpr const char* kPill = "Canvas/More Settings/Sheet/Cards/List/Language/Language Button";
constexpr const char* kCaption = "Canvas/More Settings/Sheet/Cards/List/Language/Caption";

std::string Text(const json& view, const std::string& path) { return view.at(path).at("Text").at("text"); }

TEST(LanguageRow, AStoredShippedLanguageBeatsTheDevicesAtStart) {
  struct Case {
    const char* device;
    const char* stored;  // null: nothing stored
    const char* pill;
    const char* caption;
  };
  const Case cases[] = {
      {"English", nullptr, "English", "Language"},
      {"German", nullptr, "Deutsch", "Sprache"},
      {"English", "Japanese", "\u65E5\u672C\u8A9E", "\u8A00\u8A9E"},
      {"Russian", "French", "Fran\u00E7ais", "Langue"},
      {"German", "Portuguese", "Deutsch", "Sprache"},  // no texts of its own: the device's stays
      {"German", "Klingon", "Deutsch", "Sprache"},
      {"Chinese", nullptr, "\u7E41\u9AD4\u4E2D\u6587", "\u8A9E\u8A00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " / " + (c.stored ? c.stored : "-"));
    json sc = {{"language", c.device}, {"steps", json::array({{{"wait", 1}}, {{"tap", kMoreRow}}, {{"wait", 0.5}}})}};
    if (c.stored) sc["store"] = {{"language", {"string", c.stored}}};
    const json r = testing_app::Simulate(sc);
    const json& view = r.at("final");
    EXPECT_EQ(Text(view, std::string(kPill) + "/Label"), c.pill);
    EXPECT_EQ(Text(view, kCaption), c.caption);
  }
}

TEST(LanguageRow, APressStepsThroughEveryLanguageStoresItAndShowsItsTexts) {
  json steps = json::array({{{"wait", 1}}, {{"tap", kMoreRow}}, {{"wait", 0.5}}});
  for (size_t i = 0; i < kShippedLanguages.size(); ++i) {
    steps.push_back({{"tap", kPill}});
    steps.push_back({{"wait", 0.2}});
    steps.push_back({{"snapshot", std::to_string(i)}});
  }
  const json r = testing_app::Simulate({{"steps", steps}});
  for (size_t i = 0; i < kShippedLanguages.size(); ++i) {
    // English is first; each press moves on by one and the last wraps to English.
    const ShippedLanguage& want = kShippedLanguages[(i + 1) % kShippedLanguages.size()];
    SCOPED_TRACE(want.nativeName);
    const json& view = r.at("snapshots").at(std::to_string(i));
    EXPECT_EQ(Text(view, std::string(kPill) + "/Label"), want.nativeName);
    EXPECT_EQ(view.at(kPill).at("LanguageSetting").at("language"), ToString(want.language));
  }
  const json& last = r.at("snapshots").at(std::to_string(kShippedLanguages.size() - 2));
  EXPECT_EQ(Text(last, kCaption), "\u8A9E\u8A00") << "the caption is in the language chosen";
  EXPECT_EQ(r.at("store").at("language").at(1), "English");
}

}  // namespace
}  // namespace lull
