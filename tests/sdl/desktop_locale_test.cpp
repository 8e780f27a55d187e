// The desktop's locale to the engine's SystemLanguage: tag forms, the Chinese split by script and
// region, and the order in which the environment is read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "localization/shipped_languages.h"
#include "platform/sdl/desktop_locale.h"

namespace lull {
namespace {

// Checks the way from locale names to a language at three levels: the direct mappings FromTag and
// FromLanguageAndCountry, then Detect over the process environment, then Preferred handed to
// ChooseLanguage, which settles on a language that has texts. The last two go through
// LocaleEnvironment, which clears the four locale variables when made and restores them when
// destroyed, so a case must create one before setting its own values.
TEST(DesktopLocaleTest, TagsMapToLanguages) {
  struct Case {
    const char* tag;
    SystemLanguage want;
  };
  // A script decides before a region: zh-Hans-HK is Simplified although zh_HK alone is
  // Traditional. With neither recognised, as in zh_XX, the plain Chinese value comes back. An
  // encoding after the dot, a modifier after the at sign and the letter case (JA_jp) leave the
  // language as it is.
  const Case cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"zh_XX", SystemLanguage::Chinese},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"pt", SystemLanguage::Portuguese},
      {"de_DE@euro", SystemLanguage::German},
      {"JA_jp", SystemLanguage::Japanese},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"sv_SE", SystemLanguage::Swedish},
      {"nb_NO", SystemLanguage::Norwegian},
      {"sr@latin", SystemLanguage::SerboCroatian},
      {"he_IL", SystemLanguage::Hebrew},
      {"iw", SystemLanguage::Hebrew},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"en_GB", SystemLanguage::English},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopLocale::FromTag(c.tag), c.want) << "tag \"" << c.tag << "\"";
}

TEST(DesktopLocaleTest, SplitFormTakesTheCountryForChinese) {
  EXPECT_EQ(DesktopLocale::FromLanguageAndCountry("zh", "CN"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(DesktopLocale::FromLanguageAndCountry("zh", "TW"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(DesktopLocale::FromLanguageAndCountry("zh", ""), SystemLanguage::Chinese);
  EXPECT_EQ(DesktopLocale::FromLanguageAndCountry("pt", "PT"), SystemLanguage::Portuguese);
  EXPECT_EQ(DesktopLocale::FromLanguageAndCountry("", "US"), SystemLanguage::Unknown);
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (int i = 0; i < kCount; ++i) {
      const char* v = std::getenv(kNames[i]);
      // The text is copied before unsetenv, because the pointer from getenv may not outlive a
      // change to the environment. An empty optional marks a variable that was not set at all,
      // which the destructor must tell apart from one set to an empty value.
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(kNames[i]);
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < kCount; ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  // Pass only names listed in kNames: another variable would be neither cleared beforehand nor
  // restored afterwards.
  void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr int kCount = 4;
  static constexpr const char* kNames[kCount] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[kCount];
};

TEST(DesktopLocaleTest, DetectReadsTheEnvironment) {
  {
    LocaleEnvironment env;
    env.Set("LANG", "zh_TW.UTF-8");
    EXPECT_EQ(DesktopLocale::Detect(), SystemLanguage::ChineseTraditional);
  }
  {
    // A preferred locale of no known language falls through to the POSIX variables in their order.
    LocaleEnvironment env;
    env.Set("LANG", "xx_YY.UTF-8");
    env.Set("LC_MESSAGES", "fr_FR");
    // Set last but first in rank: LC_ALL wins over LC_MESSAGES, so ja_JP beats fr_FR.
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(DesktopLocale::Detect(), SystemLanguage::Japanese);
  }
  {
    LocaleEnvironment env;
    // With nothing set Detect reports Unknown; the fallback to English belongs to ChooseLanguage,
    // as the last case of the next test shows.
    EXPECT_EQ(DesktopLocale::Detect(), SystemLanguage::Unknown);
  }
}

TEST(DesktopLocaleTest, TheStartLanguageIsThePreferredOneWithTextsOrItsNearestRelative) {
  struct Case {
    const char* language;  // LANGUAGE, a colon-separated list
    const char* lang;      // LANG
    SystemLanguage want;
  };
  const Case cases[] = {
      {"pt_BR:de_DE", "pt_BR.UTF-8", SystemLanguage::German},  // the second choice has texts
      {"pt_BR", "pt_BR.UTF-8", SystemLanguage::Spanish},       // none has: the nearest relative
      {"nb_NO:nn", "nb_NO.UTF-8", SystemLanguage::Danish},
      {"", "zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"", "zh_SG", SystemLanguage::ChineseSimplified},
      {"uk_UA:xx", "uk_UA.UTF-8", SystemLanguage::English},  // no texts, no relative chosen for it
      {"", "C", SystemLanguage::English},
      {"", "", SystemLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " / " + c.lang);
    // Made anew in each pass, so a LANGUAGE set by one case is gone before the next, which may
    // leave it unset.
    LocaleEnvironment env;
    if (*c.language) env.Set("LANGUAGE", c.language);
    if (*c.lang) env.Set("LANG", c.lang);
    EXPECT_EQ(ChooseLanguage(DesktopLocale::Preferred()), c.want);
  }
}

}  // namespace
}  // namespace lull
