// Loads each of the eleven shipped language files through the real path (device language, the
// asynchronous read, the parse): each must load cleanly and answer every id the app looks up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/string_ids.h"
#include "localization/localization_manager.h"
#include "localization_test_support.h"

namespace lull {
namespace {

namespace ids = lull::ids;
using testing::FindEntry;
using testing::MakeEngine;

// One row ties a device language to the file the manager must choose for it and to the font flag
// that file's texts must carry.
struct Shipped {
  SystemLanguage device;
  const char* file;
  bool alternateFont;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its file name
// instead of raw bytes.
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.file; }

class ShippedLanguageLoad : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLanguageLoad, LoadsCleanlyWithEveryId) {
  const char* assets = std::getenv("LULL_ASSETS_DIR");
  // ASSERT leaves the test here, so a null path never reaches MakeEngine.
  ASSERT_NE(assets, nullptr) << "LULL_ASSETS_DIR is not set";
  auto engine = MakeEngine(assets, GetParam().device);
  auto& manager = engine->CreateEmptyScene().CreateObject("Localization").AddComponent<LocalizationManager>();
  int events = 0;
  // The listener is attached before the scene is activated, so no completion can slip by
  // uncounted.
  manager.onLoadComplete.AddListener([&] { ++events; });
  engine->ActivateScene();
  // There is no waiting loop: the checks below need the whole load to finish within this single
  // frame.
  engine->Frame(1.f / 60);

  ASSERT_EQ(manager.configFile, GetParam().file);
  for (const auto& r : engine->crashReporter().reports()) ADD_FAILURE() << "reported: " << r.message;
  EXPECT_EQ(events, 1);
  // EXPECT rather than ASSERT lets one run name every id a file lacks.
  for (const char* id : ids::kSystemIds) EXPECT_NE(FindEntry(manager, id), nullptr) << "missing id " << id;
  for (const char* id : ids::kAppIds) EXPECT_NE(FindEntry(manager, id), nullptr) << "missing id " << id;
  EXPECT_EQ(manager.GetBool(ids::kUseAlternateFont), GetParam().alternateFont);
  // A unit that follows the number after a space keeps that space through the trimming.
  const std::string& cm = manager.GetString(ids::kCentimeters);
  if (cm.rfind("\u2060", 0) == 0) {
    EXPECT_EQ(cm.substr(3, 1), " ") << cm;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLanguageLoad,
    ::testing::Values(
        Shipped{SystemLanguage::English, "english.xml", false}, Shipped{SystemLanguage::Danish, "danish.xml", false},
        Shipped{SystemLanguage::French, "french.xml", false}, Shipped{SystemLanguage::German, "german.xml", false},
        Shipped{SystemLanguage::Italian, "italian.xml", false}, Shipped{SystemLanguage::Japanese, "japanese.xml", true},
        Shipped{SystemLanguage::Russian, "russian.xml", false}, Shipped{SystemLanguage::Spanish, "spanish.xml", false},
        Shipped{SystemLanguage::Swedish, "swedish.xml", false},
        Shipped{SystemLanguage::ChineseSimplified, "chinese_simplified.xml", true},
        Shipped{SystemLanguage::ChineseTraditional, "chinese_traditional.xml", true}),
    [](const ::testing::TestParamInfo<Shipped>& info) {
      // Test names can't contain a dot, so "chinese_simplified.xml" becomes "chinese_simplified".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST(ShippedLanguageLoadEnglish, UnitsKeepTheirLeadingSpace) {
  const char* assets = std::getenv("LULL_ASSETS_DIR");
  ASSERT_NE(assets, nullptr) << "LULL_ASSETS_DIR is not set";
  // No device language is passed, so the texts expected below depend on MakeEngine's default
  // leading to English.
  auto engine = MakeEngine(assets);
  auto& manager = engine->CreateEmptyScene().CreateObject("Localization").AddComponent<LocalizationManager>();
  engine->ActivateScene();
  engine->Frame(1.f / 60);
  // Compares the whole string, so unlike the conditional check above it also fails if the U+2060
  // is lost.
  EXPECT_EQ(manager.GetString(ids::kCentimeters), "\u2060 cm");
  EXPECT_EQ(manager.GetString(ids::kKilometers), "\u2060 km");
}

}  // namespace
}  // namespace lull
